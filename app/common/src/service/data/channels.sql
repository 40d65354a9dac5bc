-- The channel database shipped with the application. The build turns this file into
-- channels.db beside the executable; at start-up the file is copied into the per-user data folder
-- and read by the channel catalogue.
--
-- Channel identifiers are packed: base id in bits 0-15, index in bits 16-23, version flag bit 24,
-- event flag bit 29, string flag bit 30. Every catalogue channel carries the version flag.

PRAGMA foreign_keys = ON;

CREATE TABLE units (
    id INTEGER PRIMARY KEY NOT NULL,
    symbol TEXT NOT NULL,
    quantity TEXT NOT NULL
);

INSERT INTO units (id, symbol, quantity) VALUES
    (1, '', 'None'),
    (2, 'rpm', 'Rotational speed'),
    (3, '%', 'Ratio'),
    (4, '°C', 'Temperature'),
    (5, '°F', 'Temperature'),
    (6, 'K', 'Temperature'),
    (7, 'bar', 'Pressure'),
    (8, 'kPa', 'Pressure'),
    (9, 'psi', 'Pressure'),
    (10, 'km/h', 'Speed'),
    (11, 'mph', 'Speed'),
    (12, 'm/s', 'Speed'),
    (13, 'V', 'Voltage'),
    (14, 'mV', 'Voltage'),
    (15, 'A', 'Current'),
    (16, 'g', 'Acceleration'),
    (17, 'm/s²', 'Acceleration'),
    (18, '°', 'Angle'),
    (19, 'rad', 'Angle'),
    (20, 'Nm', 'Torque'),
    (21, 'lbf·ft', 'Torque'),
    (22, 'kW', 'Power'),
    (23, 'hp', 'Power'),
    (24, 'λ', 'Lambda'),
    (25, 'AFR', 'Lambda'),
    (26, 'ms', 'Time'),
    (27, 's', 'Time'),
    (28, 'l', 'Volume'),
    (29, 'gal', 'Volume'),
    (30, 'l/h', 'Flow'),
    (31, 'm', 'Distance'),
    (32, 'km', 'Distance'),
    (33, 'mi', 'Distance'),
    (34, 'mm', 'Distance'),
    (35, 'in', 'Distance'),
    (36, '°/s', 'Angular speed');

CREATE TABLE unit_conversions (
    from_unit INTEGER NOT NULL REFERENCES units(id),
    to_unit INTEGER NOT NULL REFERENCES units(id),
    offset_pre_multiply REAL NOT NULL DEFAULT 0,
    multiplier REAL NOT NULL CHECK (multiplier != 0),
    offset_post_multiply REAL NOT NULL DEFAULT 0,
    precision_adjust INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (from_unit, to_unit)
);

INSERT INTO unit_conversions (from_unit, to_unit, offset_pre_multiply, multiplier,
                              offset_post_multiply, precision_adjust) VALUES
    (4, 5, 0, 1.8, 32, 0),
    (5, 4, -32, 0.5555555555555556, 0, 0),
    (4, 6, 273.15, 1, 0, 0),
    (6, 4, -273.15, 1, 0, 0),
    (7, 8, 0, 100, 0, -1),
    (8, 7, 0, 0.01, 0, 1),
    (7, 9, 0, 14.503773773, 0, -1),
    (9, 7, 0, 0.0689475729, 0, 1),
    (8, 9, 0, 0.14503773773, 0, 0),
    (9, 8, 0, 6.89475729, 0, 0),
    (10, 11, 0, 0.621371192, 0, 0),
    (11, 10, 0, 1.609344, 0, 0),
    (10, 12, 0, 0.277777777778, 0, 1),
    (12, 10, 0, 3.6, 0, -1),
    (13, 14, 0, 1000, 0, -3),
    (14, 13, 0, 0.001, 0, 3),
    (16, 17, 0, 9.80665, 0, 0),
    (17, 16, 0, 0.101971621, 0, 1),
    (18, 19, 0, 0.0174532925199, 0, 2),
    (19, 18, 0, 57.2957795131, 0, -2),
    (20, 21, 0, 0.737562149, 0, 0),
    (21, 20, 0, 1.355817948, 0, 0),
    (22, 23, 0, 1.341022090, 0, 0),
    (23, 22, 0, 0.745699872, 0, 0),
    (24, 25, 0, 14.7, 0, -1),
    (25, 24, 0, 0.0680272109, 0, 1),
    (26, 27, 0, 0.001, 0, 3),
    (27, 26, 0, 1000, 0, -3),
    (28, 29, 0, 0.264172052, 0, 1),
    (29, 28, 0, 3.785411784, 0, 0),
    (32, 33, 0, 0.621371192, 0, 0),
    (33, 32, 0, 1.609344, 0, 0),
    (31, 32, 0, 0.001, 0, 3),
    (32, 31, 0, 1000, 0, -3),
    (34, 35, 0, 0.0393700787, 0, 1),
    (35, 34, 0, 25.4, 0, -1);

CREATE VIEW unit_conversions_all AS
    SELECT from_unit, to_unit, offset_pre_multiply, multiplier, offset_post_multiply,
           precision_adjust
    FROM unit_conversions;

CREATE TABLE channel_types (
    id INTEGER PRIMARY KEY NOT NULL,
    name TEXT NOT NULL
);

-- Type 2 marks read-only channels: no output may write them.
INSERT INTO channel_types (id, name) VALUES
    (1, 'Measured'),
    (2, 'Read only'),
    (3, 'Calculated'),
    (4, 'Event'),
    (5, 'Text');

CREATE TABLE enums (
    id INTEGER PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    definition TEXT NOT NULL
);

INSERT INTO enums (id, name, definition) VALUES
    (1, 'Off/On', '0=Off;1=On'),
    (2, 'Gear', '[{"value":0,"name":"Neutral","shortName":"N"},{"value":1,"name":"First","shortName":"1"},{"value":2,"name":"Second","shortName":"2"},{"value":3,"name":"Third","shortName":"3"},{"value":4,"name":"Fourth","shortName":"4"},{"value":5,"name":"Fifth","shortName":"5"},{"value":6,"name":"Sixth","shortName":"6"},{"value":7,"name":"Seventh","shortName":"7"},{"value":15,"name":"Reverse","shortName":"R"}]'),
    (3, 'Engine state', '0=Stopped;1=Cranking;2=Running;3=Stalled;4=Limp home'),
    (4, 'Pit limiter', '0=Inactive;1=Armed;2=Active'),
    (5, 'Track flag', '[{"value":0,"name":"Green","shortName":"G"},{"value":1,"name":"Yellow","shortName":"Y"},{"value":2,"name":"Double yellow","shortName":"YY"},{"value":3,"name":"Safety car","shortName":"SC"},{"value":4,"name":"Red","shortName":"R","description":"Session stopped"},{"value":5,"name":"Chequered","shortName":"F"}]'),
    (6, 'Traction control mode', '0=Off;1=Wet;2=Damp;3=Dry;4=Qualifying'),
    (7, 'Launch state', '0=Idle;1=Armed;2=Launching;3=Complete;4=Aborted');

CREATE TABLE channels (
    qualified_id INTEGER PRIMARY KEY NOT NULL,
    type_id INTEGER NOT NULL DEFAULT 1 REFERENCES channel_types(id),
    name TEXT NOT NULL,
    abbreviation TEXT NOT NULL,
    units_id INTEGER NOT NULL DEFAULT 1 REFERENCES units(id),
    dec_places INTEGER NOT NULL DEFAULT 0,
    interpolate INTEGER NOT NULL DEFAULT 1,
    lowpass_frequency_hz REAL NOT NULL DEFAULT 0,
    is_runtime INTEGER NOT NULL DEFAULT 1,
    display_min REAL,
    display_max REAL,
    warning_min REAL,
    warning_max REAL,
    category TEXT NOT NULL DEFAULT '',
    variable_name TEXT NOT NULL DEFAULT '',
    enumeration_text TEXT NOT NULL DEFAULT '',
    color TEXT NOT NULL DEFAULT '',
    never_stale INTEGER NOT NULL DEFAULT 0,
    access_level INTEGER NOT NULL DEFAULT 0
);

-- Version flag 16777216 (bit 24); index n adds n * 65536; events add 536870912 (bit 29), text
-- channels 1073741824 (bit 30).
INSERT INTO channels (qualified_id, type_id, name, abbreviation, units_id, dec_places, interpolate,
                      lowpass_frequency_hz, display_min, display_max, warning_min, warning_max,
                      category, variable_name, enumeration_text, color, never_stale,
                      access_level) VALUES
    (16777316, 1, 'Engine Speed', 'RPM', 2, 0, 1, 0, 0, 12000, 0, 11000, 'Engine', 'engineSpeed', '', '#e53935', 0, 0),
    (16842858, 1, 'Throttle Position 1', 'TPS1', 3, 1, 1, 20, 0, 100, 0, 100, 'Engine', 'throttlePosition1', '', '#43a047', 0, 0),
    (16908394, 1, 'Throttle Position 2', 'TPS2', 3, 1, 1, 20, 0, 100, 0, 100, 'Engine', 'throttlePosition2', '', '#7cb342', 0, 0),
    (16842859, 1, 'Pedal Position Sensor 1', 'PPS1', 3, 1, 1, 20, 0, 100, 0, 100, 'Driver', 'pedalPosition1', '', '#00897b', 0, 0),
    (16908395, 1, 'Pedal Position Sensor 2', 'PPS2', 3, 1, 1, 20, 0, 100, 0, 100, 'Driver', 'pedalPosition2', '', '#26a69a', 0, 0),
    (16777317, 1, 'Coolant Temperature', 'ECT', 4, 1, 1, 1, -20, 130, 60, 110, 'Engine', 'coolantTemp', '', '#1e88e5', 0, 0),
    (16777318, 1, 'Oil Temperature', 'EOT', 4, 1, 1, 1, -20, 160, 60, 140, 'Engine', 'oilTemp', '', '#fb8c00', 0, 0),
    (16777319, 1, 'Oil Pressure', 'EOP', 7, 2, 1, 10, 0, 10, 1.5, 8, 'Engine', 'oilPressure', '', '#8e24aa', 0, 0),
    (16777320, 1, 'Fuel Pressure', 'FP', 7, 2, 1, 10, 0, 8, 3, 6, 'Fuel', 'fuelPressure', '', '#d81b60', 0, 0),
    (16777321, 1, 'Intake Air Temperature', 'IAT', 4, 1, 1, 1, -20, 80, -10, 60, 'Engine', 'intakeAirTemp', '', '#3949ab', 0, 0),
    (16777322, 1, 'Manifold Pressure', 'MAP', 8, 0, 1, 25, 0, 300, 0, 280, 'Engine', 'manifoldPressure', '', '#5e35b1', 0, 0),
    (16777323, 1, 'Barometric Pressure', 'BARO', 8, 1, 1, 0, 50, 110, 50, 110, 'Engine', 'baroPressure', '', '#6d4c41', 0, 0),
    (16777324, 1, 'Exhaust Gas Temperature', 'EGT', 4, 0, 1, 2, 0, 1100, 0, 950, 'Engine', 'exhaustTemp', '', '#f4511e', 0, 0),
    (16777325, 1, 'Lambda 1', 'LAM1', 24, 3, 1, 5, 0.6, 1.4, 0.75, 1.2, 'Engine', 'lambda1', '', '#c0ca33', 0, 0),
    (16842861, 1, 'Lambda 2', 'LAM2', 24, 3, 1, 5, 0.6, 1.4, 0.75, 1.2, 'Engine', 'lambda2', '', '#9e9d24', 0, 0),
    (16777326, 1, 'Ignition Timing', 'IGN', 18, 1, 1, 0, -20, 60, -20, 60, 'Engine', 'ignitionTiming', '', '#546e7a', 0, 1),
    (16777327, 1, 'Injector Duty Cycle', 'IDC', 3, 1, 1, 0, 0, 100, 0, 90, 'Fuel', 'injectorDuty', '', '#78909c', 0, 1),
    (16777328, 1, 'Gear', 'GEAR', 1, 0, 0, 0, 0, 15, 0, 15, 'Drivetrain', 'gear', '', '#ffb300', 0, 0),
    (16777329, 1, 'Engine State', 'ESTATE', 1, 0, 0, 0, 0, 4, 0, 4, 'Engine', 'engineState', '', '', 1, 0),
    (16777330, 1, 'Fuel Used', 'FUSED', 28, 2, 1, 0, 0, 120, 0, 120, 'Fuel', 'fuelUsed', '', '#ef6c00', 1, 0),
    (16777331, 1, 'Fuel Flow', 'FFLOW', 30, 1, 1, 5, 0, 150, 0, 150, 'Fuel', 'fuelFlow', '', '#ff7043', 0, 0),
    (16777332, 1, 'Fuel Level', 'FLVL', 28, 1, 1, 0.5, 0, 120, 5, 120, 'Fuel', 'fuelLevel', '', '#ffa726', 1, 0),
    (16777357, 1, 'Brake Pressure Front', 'BPF', 7, 1, 1, 25, 0, 150, 0, 140, 'Chassis', 'brakePressureFront', '', '#b71c1c', 0, 0),
    (16777358, 1, 'Brake Pressure Rear', 'BPR', 7, 1, 1, 25, 0, 150, 0, 140, 'Chassis', 'brakePressureRear', '', '#880e4f', 0, 0),
    (16777359, 1, 'Brake Bias', 'BBIAS', 3, 1, 1, 0, 40, 70, 40, 70, 'Chassis', 'brakeBias', '', '#ad1457', 0, 0),
    (16777360, 2, 'Drive Speed', 'DSPD', 10, 1, 1, 10, 0, 350, 0, 350, 'Chassis', 'driveSpeed', '', '#0d47a1', 0, 0),
    (16842896, 2, 'Wheel Speed Front Left', 'WSFL', 10, 1, 1, 10, 0, 350, 0, 350, 'Chassis', 'wheelSpeedFL', '', '#1565c0', 0, 0),
    (16908432, 2, 'Wheel Speed Front Right', 'WSFR', 10, 1, 1, 10, 0, 350, 0, 350, 'Chassis', 'wheelSpeedFR', '', '#1976d2', 0, 0),
    (16973968, 2, 'Wheel Speed Rear Left', 'WSRL', 10, 1, 1, 10, 0, 350, 0, 350, 'Chassis', 'wheelSpeedRL', '', '#1e88e5', 0, 0),
    (17039504, 2, 'Wheel Speed Rear Right', 'WSRR', 10, 1, 1, 10, 0, 350, 0, 350, 'Chassis', 'wheelSpeedRR', '', '#42a5f5', 0, 0),
    (16777377, 2, 'G Force Lateral', 'GLAT', 16, 2, 1, 15, -4, 4, -4, 4, 'Chassis', 'gForceLateral', '', '#006064', 0, 0),
    (16777378, 2, 'G Force Longitudinal', 'GLONG', 16, 2, 1, 15, -4, 4, -4, 4, 'Chassis', 'gForceLongitudinal', '', '#00838f', 0, 0),
    (16777379, 2, 'G Force Vertical', 'GVERT', 16, 2, 1, 15, -4, 4, -4, 4, 'Chassis', 'gForceVertical', '', '#0097a7', 0, 0),
    (16777380, 2, 'Yaw Rate', 'YAW', 36, 1, 1, 15, -120, 120, -120, 120, 'Chassis', 'yawRate', '', '#00acc1', 0, 0),
    (16779008, 1, 'Steering Wheel Angle', 'SWA', 18, 1, 1, 20, -540, 540, -540, 540, 'Driver', 'steeringAngle', '', '#4e342e', 0, 0),
    (16842992, 1, 'Damper Position Front Left', 'DPFL', 34, 1, 1, 50, 0, 75, 0, 75, 'Chassis', 'damperFL', '', '#5d4037', 0, 0),
    (16908528, 1, 'Damper Position Front Right', 'DPFR', 34, 1, 1, 50, 0, 75, 0, 75, 'Chassis', 'damperFR', '', '#6d4c41', 0, 0),
    (16974064, 1, 'Damper Position Rear Left', 'DPRL', 34, 1, 1, 50, 0, 75, 0, 75, 'Chassis', 'damperRL', '', '#795548', 0, 0),
    (17039600, 1, 'Damper Position Rear Right', 'DPRR', 34, 1, 1, 50, 0, 75, 0, 75, 'Chassis', 'damperRR', '', '#8d6e63', 0, 0),
    (16777416, 3, 'Engine Torque', 'TRQ', 20, 0, 1, 5, 0, 800, 0, 800, 'Engine', 'engineTorque', '', '#37474f', 0, 0),
    (16777425, 3, 'Engine Power', 'PWR', 22, 0, 1, 5, 0, 600, 0, 600, 'Engine', 'enginePower', '', '#263238', 0, 0),
    (16777436, 1, 'Battery Voltage', 'VBAT', 13, 2, 1, 2, 10, 15, 12, 14.8, 'Electrical', 'batteryVoltage', '', '#fdd835', 1, 0),
    (16777437, 1, 'Alternator Current', 'IALT', 15, 1, 1, 2, -50, 150, -50, 150, 'Electrical', 'alternatorCurrent', '', '#fbc02d', 0, 0),
    (16777438, 1, 'Sensor Supply 5V', 'V5', 14, 0, 1, 2, 4500, 5500, 4800, 5200, 'Electrical', 'sensorSupply', '', '#f9a825', 0, 2),
    (16779828, 2, 'GPS Latitude', 'LAT', 18, 7, 1, 0, -90, 90, -90, 90, 'GPS', 'gpsLatitude', '', '#2e7d32', 1, 0),
    (16779829, 2, 'GPS Longitude', 'LON', 18, 7, 1, 0, -180, 180, -180, 180, 'GPS', 'gpsLongitude', '', '#388e3c', 1, 0),
    (16779830, 2, 'GPS Speed', 'GPSSPD', 10, 1, 1, 0, 0, 350, 0, 350, 'GPS', 'gpsSpeed', '', '#43a047', 0, 0),
    (16779831, 2, 'GPS Altitude', 'ALT', 31, 1, 1, 0, -100, 3000, -100, 3000, 'GPS', 'gpsAltitude', '', '#4caf50', 1, 0),
    (16779832, 2, 'GPS Satellites', 'SATS', 1, 0, 0, 0, 0, 24, 4, 24, 'GPS', 'gpsSatellites', '', '#66bb6a', 1, 0),
    (16779840, 2, 'Lap Number', 'LAP', 1, 0, 0, 0, 0, 200, 0, 200, 'Timing', 'lapNumber', '', '#7e57c2', 1, 0),
    (16779841, 2, 'Lap Time', 'LAPT', 27, 3, 0, 0, 0, 300, 0, 300, 'Timing', 'lapTime', '', '#9575cd', 1, 0),
    (16779842, 2, 'Lap Distance', 'LAPD', 31, 0, 1, 0, 0, 7000, 0, 7000, 'Timing', 'lapDistance', '', '#b39ddb', 0, 0),
    (16779850, 1, 'Pit Limiter', 'PITL', 1, 0, 0, 0, 0, 2, 0, 2, 'Driver', 'pitLimiter', '', '#ff6f00', 1, 0),
    (16779851, 1, 'Traction Control Mode', 'TCM', 1, 0, 0, 0, 0, 4, 0, 4, 'Driver', 'tcMode', '', '#ff8f00', 1, 0),
    (16779852, 1, 'Launch State', 'LNCH', 1, 0, 0, 0, 0, 4, 0, 4, 'Driver', 'launchState', '0=Idle;1=Armed;2=Launching;3=Complete;4=Aborted', '#ffa000', 1, 0),
    (16779853, 1, 'Track Flag', 'FLAG', 1, 0, 0, 0, 0, 5, 0, 5, 'Timing', 'trackFlag', '', '#ffc107', 1, 0),
    (16779854, 1, 'Fan Output', 'FAN', 1, 0, 0, 0, 0, 1, 0, 1, 'Electrical', 'fanOutput', '0=Off;1=On', '#827717', 0, 0),
    (16779855, 1, 'Fuel Pump Output', 'FPMP', 1, 0, 0, 0, 0, 1, 0, 1, 'Fuel', 'fuelPumpOutput', '0=Off;1=On', '#9e9d24', 0, 0),
    (16779916, 1, 'Aux Output 1', 'AUX1', 1, 0, 0, 0, 0, 1, 0, 1, 'Electrical', 'auxOutput1', '', '', 0, 0),
    (16845752, 3, 'Math Compile Error 1', 'MERR1', 1, 0, 0, 0, 0, 1, 0, 1, 'Diagnostics', 'mathCompileError1', '', '', 1, 0),
    (16777690, 1, 'ECU Internal Temperature', 'ECUT', 4, 1, 1, 0.5, -20, 100, -20, 85, 'Diagnostics', 'ecuTemp', '', '', 0, 3),
    (16777691, 1, 'CPU Load', 'CPU', 3, 1, 1, 1, 0, 100, 0, 90, 'Diagnostics', 'cpuLoad', '', '', 0, 3),
    -- Events
    (553648130, 4, 'None', 'NONE', 1, 0, 0, 0, 0, 1, 0, 1, 'Events', 'none', '', '', 0, 0),
    (553648131, 4, 'Engine Start', 'ESTART', 1, 0, 0, 0, 0, 1, 0, 1, 'Events', 'engineStart', '', '', 0, 0),
    (553648132, 4, 'Engine Stall', 'ESTALL', 1, 0, 0, 0, 0, 1, 0, 1, 'Events', 'engineStall', '', '', 0, 0),
    (553648133, 4, 'Lap Beacon', 'BEACON', 1, 0, 0, 0, 0, 1, 0, 1, 'Events', 'lapBeacon', '', '', 0, 0),
    (553648134, 4, 'Over Rev', 'OVREV', 1, 0, 0, 0, 0, 1, 0, 1, 'Events', 'overRev', '', '', 0, 1),
    (553648135, 4, 'Pit Lane Entry', 'PITIN', 1, 0, 0, 0, 0, 1, 0, 1, 'Events', 'pitLaneEntry', '', '', 0, 0),
    (553648136, 4, 'Pit Lane Exit', 'PITOUT', 1, 0, 0, 0, 0, 1, 0, 1, 'Events', 'pitLaneExit', '', '', 0, 0),
    (553648137, 4, 'Logger Memory Full', 'LOGFULL', 1, 0, 0, 0, 0, 1, 0, 1, 'Events', 'loggerFull', '', '', 0, 2),
    (553648138, 4, 'Sensor Fault', 'SFAULT', 1, 0, 0, 0, 0, 1, 0, 1, 'Events', 'sensorFault', '', '', 0, 3),
    -- Text channels
    (1090519140, 5, 'Driver Name', 'DRIVER', 1, 0, 0, 0, NULL, NULL, NULL, NULL, 'Session', 'driverName', '', '', 1, 0),
    (1090519141, 5, 'Race Control Message', 'RCMSG', 1, 0, 0, 0, NULL, NULL, NULL, NULL, 'Session', 'raceControlMessage', '', '', 1, 0),
    (1090519142, 5, 'Firmware Version', 'FWVER', 1, 0, 0, 0, NULL, NULL, NULL, NULL, 'Diagnostics', 'firmwareVersion', '', '', 1, 2);

-- Channels that take their value names from a numbered enumeration.
CREATE TABLE channel_enums (
    qualified_id INTEGER PRIMARY KEY NOT NULL REFERENCES channels(qualified_id),
    enum_id INTEGER NOT NULL REFERENCES enums(id)
);

INSERT INTO channel_enums (qualified_id, enum_id) VALUES
    (16777328, 2),
    (16777329, 3),
    (16779850, 4),
    (16779851, 6),
    (16779853, 5);

-- Translated texts; a language without a row for a channel shows its English texts.
CREATE TABLE languages (
    code TEXT PRIMARY KEY NOT NULL
);

INSERT INTO languages (code) VALUES ('en'), ('ja'), ('es'), ('zh'), ('fr'), ('de');

CREATE TABLE channel_translations (
    qualified_id INTEGER NOT NULL REFERENCES channels(qualified_id),
    language_code TEXT NOT NULL REFERENCES languages(code),
    name TEXT NOT NULL,
    abbreviation TEXT,
    category TEXT,
    PRIMARY KEY (qualified_id, language_code)
);

INSERT INTO channel_translations (qualified_id, language_code, name, abbreviation, category) VALUES
    (16777316, 'de', 'Motordrehzahl', 'DZ', 'Motor'),
    (16777316, 'fr', 'Régime moteur', 'RPM', 'Moteur'),
    (16777316, 'es', 'Régimen del motor', 'RPM', 'Motor'),
    (16777316, 'ja', 'エンジン回転数', 'RPM', 'エンジン'),
    (16777316, 'zh', '发动机转速', 'RPM', '发动机'),
    (16842858, 'de', 'Drosselklappenstellung 1', 'DK1', 'Motor'),
    (16908394, 'de', 'Drosselklappenstellung 2', 'DK2', 'Motor'),
    (16777317, 'de', 'Kühlmitteltemperatur', 'KMT', 'Motor'),
    (16777317, 'fr', 'Température du liquide de refroidissement', 'TLR', 'Moteur'),
    (16777318, 'de', 'Öltemperatur', 'ÖT', 'Motor'),
    (16777318, 'fr', 'Température d''huile', 'TH', 'Moteur'),
    (16777319, 'de', 'Öldruck', 'ÖD', 'Motor'),
    (16777328, 'de', 'Gang', 'GANG', 'Antrieb'),
    (16777328, 'fr', 'Rapport', 'RAP', 'Transmission'),
    (16777328, 'es', 'Marcha', 'MAR', 'Transmisión'),
    (16777360, 'de', 'Fahrgeschwindigkeit', 'V', 'Fahrwerk'),
    (16777357, 'de', 'Bremsdruck vorne', 'BDV', 'Fahrwerk'),
    (16777358, 'de', 'Bremsdruck hinten', 'BDH', 'Fahrwerk'),
    (16777436, 'de', 'Batteriespannung', 'UBAT', 'Elektrik'),
    (16779828, 'de', 'GPS Breitengrad', 'BREITE', 'GPS'),
    (16779829, 'de', 'GPS Längengrad', 'LÄNGE', 'GPS'),
    (553648130, 'de', 'Keine', 'KEINE', 'Ereignisse');

CREATE VIEW display_base AS
    SELECT c.qualified_id & 65535 AS base_id,
           c.qualified_id,
           c.type_id,
           t.name AS type_name,
           c.name,
           c.abbreviation,
           u.symbol AS units,
           c.units_id,
           c.dec_places,
           c.interpolate,
           c.lowpass_frequency_hz,
           (c.qualified_id >> 29) & 1 AS is_event,
           (c.qualified_id >> 30) & 1 AS is_string,
           c.is_runtime,
           c.display_min,
           c.display_max,
           c.warning_min,
           c.warning_max,
           c.category,
           u.quantity,
           c.variable_name,
           CASE WHEN c.enumeration_text != '' THEN c.enumeration_text
                ELSE COALESCE(e.definition, '') END AS enumeration_text,
           c.color,
           c.never_stale,
           c.access_level
    FROM channels c
    JOIN channel_types t ON t.id = c.type_id
    JOIN units u ON u.id = c.units_id
    LEFT JOIN channel_enums ce ON ce.qualified_id = c.qualified_id
    LEFT JOIN enums e ON e.id = ce.enum_id;

CREATE VIEW display_base_tr AS
    SELECT b.base_id,
           b.qualified_id,
           b.type_id,
           b.type_name,
           COALESCE(tr.name, b.name) AS name,
           COALESCE(tr.abbreviation, b.abbreviation) AS abbreviation,
           b.units,
           b.units_id,
           b.dec_places,
           b.interpolate,
           b.lowpass_frequency_hz,
           b.is_event,
           b.is_string,
           b.is_runtime,
           b.display_min,
           b.display_max,
           b.warning_min,
           b.warning_max,
           COALESCE(tr.category, b.category) AS category,
           b.quantity,
           b.variable_name,
           b.enumeration_text,
           b.color,
           b.never_stale,
           b.access_level,
           l.code AS language_code
    FROM display_base b
    CROSS JOIN languages l
    LEFT JOIN channel_translations tr
           ON tr.qualified_id = b.qualified_id AND tr.language_code = l.code;

-- Parameters of the older identifier scheme that CAN database files still carry as tags, and
-- the channels that replaced them.
CREATE TABLE legacy_parameters (
    id INTEGER PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    units TEXT NOT NULL DEFAULT '',
    decplaces INTEGER NOT NULL DEFAULT 0,
    enumeration_text TEXT
);

INSERT INTO legacy_parameters (id, name, units, decplaces, enumeration_text) VALUES
    (1001, 'Engine RPM', 'rpm', 0, NULL),
    (1002, 'Throttle 1', '%', 1, NULL),
    (1003, 'Throttle 2', '%', 1, NULL),
    (1010, 'Coolant Temp', '°C', 1, NULL),
    (1011, 'Oil Temp', '°C', 1, NULL),
    (1012, 'Oil Press', 'bar', 2, NULL),
    (1020, 'Gear Position', '', 0, '0=N;1=1;2=2;3=3;4=4;5=5;6=6;7=7;15=R'),
    (1021, 'Engine Mode', '', 0, '0=Stopped;1=Cranking;2=Running;3=Stalled;4=Limp home'),
    (1030, 'Vehicle Speed', 'km/h', 1, NULL),
    (1040, 'Battery', 'V', 2, '   '),
    (1050, 'Aux Output 1', '', 0, '0=Off;1=On');

CREATE TABLE legacy_id_upgrade (
    legacy_id INTEGER PRIMARY KEY NOT NULL REFERENCES legacy_parameters(id),
    parameter_id INTEGER NOT NULL,
    instance_id INTEGER NOT NULL DEFAULT 0
);

INSERT INTO legacy_id_upgrade (legacy_id, parameter_id, instance_id) VALUES
    (1001, 100, 0),
    (1002, 106, 1),
    (1003, 106, 2),
    (1010, 101, 0),
    (1011, 102, 0),
    (1012, 103, 0),
    (1020, 112, 0),
    (1021, 113, 0),
    (1030, 144, 0),
    (1040, 220, 0),
    (1050, 2700, 0);
