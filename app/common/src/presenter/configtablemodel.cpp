/*
 * Keeps its own copy of a table message and serves it to views with a colour for each cell. The
 * copy lets a change be judged: rootDataChanged() finds the live table in the document and
 * compares it with the copy, first by the single element the path names, else as a whole. Moved
 * values are copied and signalled, a changed shape resets the model, and a new root, path or
 * document goes through reload(). The lowest and highest cell are stored beside the copy, since
 * data() derives colours from them, and must be kept in step with it.
 */
#include "configtablemodel.h"

#include "colorscale.h"
#include "configdifferencereporter.h"
#include "configroot.h"
#include "protobufreflection.h"
#include "tablecolors.h"

#include <google/protobuf/util/message_differencer.h>
#include <limits>

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

namespace {

// "name[12]" at the front of `text`: the index, and `text` moved past the "]". -1 when the text
// does not start that way.
int takeIndexedPiece(QStringView &text, QStringView name)
{
    // The 3 covers the shortest index, two brackets and one digit: "rows[0]" has 4 + 3 = 7
    // characters.
    if (!text.startsWith(name) || text.size() < name.size() + 3 || text.at(name.size()) != u'[')
        return -1;
    const qsizetype close = text.indexOf(u']', name.size() + 1);
    if (close < 0)
        return -1;
    bool ok = false;
    // For "rows[3].columns[5]" and the name "rows" the bracket closes at 6, mid(5, 1) is "3", and
    // ".columns[5]" is left over.
    const int index = text.mid(name.size() + 1, close - name.size() - 1).toInt(&ok);
    if (!ok || index < 0)
        return -1;
    // Moved only on success, so after a failed try the caller can test the same text for another
    // name.
    text = text.mid(close + 1);
    return index;
}

// Row widths are not compared here; updateOneElement() checks the one row it touches. The channel
// ids count as shape because a single-element update would not copy them.
bool sameShape(const api::Table &a, const api::Table &b)
{
    return a.columncount() == b.columncount() && a.rowcount() == b.rowcount()
        && a.maxcolumncount() == b.maxcolumncount() && a.maxrowcount() == b.maxrowcount()
        && a.rowchannelid() == b.rowchannelid() && a.columnchannelid() == b.columnchannelid()
        && a.columnheaders_size() == b.columnheaders_size()
        && a.rowheaders_size() == b.rowheaders_size() && a.rows_size() == b.rows_size();
}

} // namespace

ConfigTableModel::ConfigTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_textColorLight(u"white")
    , m_textColorDark(u"black")
    , m_tableColors(defaultTableColors())
{
    // set_path() only sends the signal; this connection does the loading.
    connect(this, &ConfigTableModel::pathChanged, this, [this] { reload(); });
}

ConfigTableModel::~ConfigTableModel() = default;

bool ConfigTableModel::set_root(ConfigRoot *root)
{
    if (m_root == root)
        return false;
    if (m_root)
        disconnect(m_root, nullptr, this, nullptr);
    m_root = root;
    if (root) {
        connect(root, &ConfigRoot::messageChanged, this, [this] { reload(); });
        connect(root, &ConfigRoot::dataChanged, this, &ConfigTableModel::rootDataChanged);
    }
    emit rootChanged(root);
    // A null root takes the same way: liveTable() finds nothing, so the table empties and valid
    // turns false.
    reload();
    return true;
}

bool ConfigTableModel::set_path(const QString &path)
{
    if (m_path == path)
        return false;
    m_path = path;
    emit pathChanged(m_path);
    return true;
}

bool ConfigTableModel::set_textColorLight(const QColor &color)
{
    if (m_textColorLight == color)
        return false;
    m_textColorLight = color;
    emit textColorLightChanged(m_textColorLight);
    return true;
}

bool ConfigTableModel::set_textColorDark(const QColor &color)
{
    if (m_textColorDark == color)
        return false;
    m_textColorDark = color;
    emit textColorDarkChanged(m_textColorDark);
    return true;
}

bool ConfigTableModel::set_tableColors(const QList<QColor> &colors)
{
    if (m_tableColors == colors)
        return false;
    m_tableColors = colors;
    emit tableColorsChanged(m_tableColors);
    return true;
}

// An index past the end appends one colour and leaves no gap: with three colours, index 9 adds the
// fourth at index 3.
void ConfigTableModel::setOrAddTableColor(int index, const QColor &color)
{
    if (index < 0)
        return;
    if (index < m_tableColors.size())
        m_tableColors[index] = color;
    else
        m_tableColors.append(color);
}

void ConfigTableModel::clearTableColors()
{
    m_tableColors.clear();
}

void ConfigTableModel::setValid(bool valid)
{
    if (m_valid == valid)
        return;
    m_valid = valid;
    emit validChanged(m_valid);
}

// The result points into the root's document, so it holds only until the next edit and is looked
// up for each use. Null when the path leads to anything but a singular api::Table field.
const api::Table *ConfigTableModel::liveTable() const
{
    if (m_path.isEmpty() || !m_root || !m_root->hasMessage())
        return nullptr;
    const auto [parentPath, last] = splitLastPiece(m_path);
    Message *parent = messageAtPath(m_root->message(), parentPath);
    if (!parent)
        return nullptr;
    const FieldDescriptor *field = parent->GetDescriptor()->FindFieldByName(last.toStdString());
    // The tests come first because message_type() is meaningful only for message fields and
    // GetMessage() accepts only singular ones.
    if (!field || field->is_repeated() || field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE
        || field->message_type() != api::Table::descriptor())
        return nullptr;
    // GetMessage reads without creating: an absent table is its default instance.
    return dynamic_cast<const api::Table *>(&parent->GetReflection()->GetMessage(*parent, field));
}

void ConfigTableModel::clearTable()
{
    m_table.Clear();
    m_minimum = 0.0;
    m_maximum = 0.0;
}

void ConfigTableModel::refreshChannelIds(const api::Table &live)
{
    if (m_columnChannelId != int(live.columnchannelid())) {
        m_columnChannelId = int(live.columnchannelid());
        emit columnChannelIdChanged(m_columnChannelId);
    }
    if (m_rowChannelId != int(live.rowchannelid())) {
        m_rowChannelId = int(live.rowchannelid());
        emit rowChannelIdChanged(m_rowChannelId);
    }
}

// Replaces the copy outright, within a reset because the counts may change in any way. valid is
// set after endResetModel(), so receivers of validChanged already find the new table.
void ConfigTableModel::reload()
{
    const api::Table *live = liveTable();
    beginResetModel();
    if (live) {
        refreshChannelIds(*live);
        m_table.CopyFrom(*live);
        updateRange();
    } else {
        clearTable();
    }
    endResetModel();
    setValid(live != nullptr);
}

void ConfigTableModel::updateRange()
{
    // Starting past either end leaves a table without cells with minimum > maximum, which no
    // cell is ever coloured from.
    double maximum = std::numeric_limits<double>::lowest();
    double minimum = std::numeric_limits<double>::max();
    for (const api::TableRow &row : m_table.rows()) {
        for (const double value : row.columns()) {
            // Two separate tests, since the first value has to set both ends: a lone 5 gives the
            // range 5 to 5. NaN fails both and stays out of the range.
            if (value > maximum)
                maximum = value;
            if (value < minimum)
                minimum = value;
        }
    }
    m_maximum = maximum;
    m_minimum = minimum;
}

void ConfigTableModel::cellChanged(double before, double after)
{
    // Only a cell that held an end of the range and moved inwards (or became NaN) can shrink it;
    // anything else widens it at most.
    if ((before == m_maximum && !(after >= before))
        || (before == m_minimum && !(after <= before))) {
        // In a range of 2 to 9, a cell going from 9 to 7 needs this scan, as another cell may hold
        // 9 or the new end may be 8. The scan reads m_table, so the new value must already be
        // stored there.
        updateRange();
        return;
    }
    // In the same range, 9 to 12 lifts the maximum and 5 to 1 lowers the minimum without a scan.
    if (after > m_maximum)
        m_maximum = after;
    if (after < m_minimum)
        m_minimum = after;
}

void ConfigTableModel::rootDataChanged(const QString &path)
{
    if (!m_valid || path.isEmpty() || !m_root || !m_root->hasMessage())
        return;
    Message *document = m_root->message();
    // Both paths are brought to one form, so that own is a true prefix of a changed path below it
    // and its length can be cut off further down.
    const QString changed = normalizePath(document, path);
    const QString own = normalizePath(document, m_path);
    switch (comparePaths(changed, own)) {
    case PathRelation::Parent:
    case PathRelation::GrandParent:
    case PathRelation::Ancestor:
        reload();
        return;
    case PathRelation::Sibling:
    case PathRelation::Unrelated:
        return;
    case PathRelation::Same:
    case PathRelation::Child:
    case PathRelation::GrandChild:
    case PathRelation::Descendant:
        break;
    }
    // Looked up again: the table of the last reload may have been replaced since.
    const api::Table *live = liveTable();
    if (!live) {
        reload();
        return;
    }
    refreshChannelIds(*live);
    QStringView relative(changed);
    // With own "a.b" and the change "a.b.rows[1].columns[2]" this leaves ".rows[1].columns[2]". A
    // change of the table itself leaves nothing and goes to the whole comparison.
    relative = relative.mid(own.size());
    if (!relative.startsWith(u'.') || !updateOneElement(*live, relative.mid(1)))
        compareWhole(*live);
}

// A command that changes one cell or header signals that element's path and nothing else
// changes with it, so when the table's shape still matches, comparing that one element gives the
// same answer as comparing the whole table, in time independent of the table's size.
bool ConfigTableModel::updateOneElement(const api::Table &live, QStringView relative)
{
    // False hands the change to compareWhole(), and each such return comes before a value in
    // m_table is written. Equal shapes also mean that a row or header index checked against one
    // table is valid in the other.
    if (!sameShape(m_table, live))
        return false;

    double before = 0.0;
    double after = 0.0;
    double *shown = nullptr;
    bool columnHeaders = false;
    bool rowHeaders = false;
    QStringView rest = relative;
    if (const int row = takeIndexedPiece(rest, u"rows"); row >= 0) {
        if (row >= m_table.rows_size() || !rest.startsWith(u'.'))
            return false;
        rest = rest.mid(1);
        const int column = takeIndexedPiece(rest, u"columns");
        const api::TableRow &liveRow = live.rows(row);
        api::TableRow *shownRow = m_table.mutable_rows(row);
        // Rows may differ in width, which sameShape() does not see, so the two widths must agree
        // before the column is used in both tables.
        if (column < 0 || !rest.isEmpty() || liveRow.columns_size() != shownRow->columns_size()
            || column >= shownRow->columns_size())
            return false;
        shown = shownRow->mutable_columns()->Mutable(column);
        after = liveRow.columns(column);
    } else if (const int header = takeIndexedPiece(rest, u"columnHeaders"); header >= 0) {
        if (!rest.isEmpty() || header >= m_table.columnheaders_size())
            return false;
        shown = m_table.mutable_columnheaders()->Mutable(header);
        after = live.columnheaders(header);
        columnHeaders = true;
    } else if (const int header = takeIndexedPiece(rest, u"rowHeaders"); header >= 0) {
        if (!rest.isEmpty() || header >= m_table.rowheaders_size())
            return false;
        shown = m_table.mutable_rowheaders()->Mutable(header);
        after = live.rowheaders(header);
        rowHeaders = true;
    } else {
        return false;
    }
    before = *shown;
    // Exact comparison, NaN unequal to itself, as the differencer compares doubles.
    if (before == after)
        return true;
    if (rowCount() <= 0 || columnCount() <= 0)
        return true;
    *shown = after;
    // Headers take no part in the colour range. The new value is stored by now, as the scan in
    // cellChanged() requires.
    if (!columnHeaders && !rowHeaders)
        cellChanged(before, after);
    signalValues(columnHeaders, rowHeaders);
    return true;
}

void ConfigTableModel::compareWhole(const api::Table &live)
{
    ConfigDifferenceReporter reporter;
    google::protobuf::util::MessageDifferencer differencer;
    differencer.ReportDifferencesTo(&reporter);
    // The return value is not needed, as the reporter collects the details. The copy is passed
    // first, so "added" means present in the document but absent from the copy.
    differencer.Compare(m_table, live);

    const QStringList modified = reporter.modified();
    bool structural = !reporter.added().isEmpty() || !reporter.deleted().isEmpty();
    bool columnHeaders = false;
    bool rowHeaders = false;
    for (const QString &entry : modified) {
        // A count can change without any element being added or deleted, yet it alters the size
        // that views see and so needs a reset.
        if (entry.contains(QLatin1String("columnCount"))
            || entry.contains(QLatin1String("rowCount")))
            structural = true;
        if (entry.contains(QLatin1String("columnHeaders")))
            columnHeaders = true;
        if (entry.contains(QLatin1String("rowHeaders")))
            rowHeaders = true;
    }
    if (structural) {
        beginResetModel();
        // rowCount() and columnCount() read m_table, so its size may change only between the two
        // reset calls.
        m_table.CopyFrom(live);
        updateRange();
        endResetModel();
        return;
    }
    // Without a difference no signal is sent, and signalValues() needs at least one cell to form
    // its corner indexes.
    if (modified.isEmpty() || rowCount() <= 0 || columnCount() <= 0)
        return;
    m_table.CopyFrom(live);
    updateRange();
    signalValues(columnHeaders, rowHeaders);
}

void ConfigTableModel::signalValues(bool columnHeaders, bool rowHeaders)
{
    // Every cell: the range, and with it any cell's colour, may have moved.
    const int rows = rowCount();
    const int columns = columnCount();
    emit dataChanged(index(0, 0), index(rows - 1, columns - 1),
                     { Qt::DisplayRole, CellColorsRole });
    if (columnHeaders)
        emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
    if (rowHeaders)
        emit headerDataChanged(Qt::Vertical, 0, rows - 1);
}

int ConfigTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.rowcount());
}

int ConfigTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table.columncount());
}

QVariant ConfigTableModel::data(const QModelIndex &index, int role) const
{
    // The model's size comes from the declared counts, which may exceed what is stored: with a
    // count of 4 and three rows, row 3 gets an empty variant.
    if (!index.isValid() || index.model() != this || index.row() >= m_table.rows_size())
        return QVariant();
    const api::TableRow &row = m_table.rows(index.row());
    if (index.column() >= row.columns_size())
        return QVariant();
    const double value = row.columns(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return value;
    case Qt::BackgroundRole:
        return colorForValue(m_maximum, m_minimum, m_tableColors, value);
    case Qt::ForegroundRole:
        return textColorForBackground(colorForValue(m_maximum, m_minimum, m_tableColors, value),
                                      m_textColorDark, m_textColorLight);
    // Gives both colours in one answer, cell first and text second, so a delegate needs only one
    // role and the cell colour is computed once.
    case CellColorsRole: {
        const QColor cell = colorForValue(m_maximum, m_minimum, m_tableColors, value);
        return QVariantList { cell,
                              textColorForBackground(cell, m_textColorDark, m_textColorLight) };
    }
    default:
        return QVariant();
    }
}

QVariant ConfigTableModel::headerData(int section, Qt::Orientation orientation, int) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_table.columnheaders_size())
        return m_table.columnheaders(section);
    if (orientation == Qt::Vertical && section >= 0 && section < m_table.rowheaders_size())
        return m_table.rowheaders(section);
    // Without a stored header the zero-based section number takes its place: section 2 reads 2.
    return section;
}

QHash<int, QByteArray> ConfigTableModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractTableModel::roleNames();
    names.insert(Qt::BackgroundRole, "background");
    names.insert(Qt::ForegroundRole, "foreground");
    names.insert(CellColorsRole, "cellColors");
    return names;
}
