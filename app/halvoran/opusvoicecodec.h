#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct OpusEncoder;
struct OpusDecoder;

// The Opus encoder and decoder of one voice capture run: 16 kHz mono, 20 ms frames.
// Handles are owned; replacing or clearing one releases the one it held.
class OpusVoiceCodec
{
public:
    static constexpr int SampleRate = 16000;
    static constexpr int FrameSamples = 320;
    static constexpr int FrameBytes = FrameSamples * 2;
    static constexpr int MaxPacketBytes = 4000;
    static constexpr int MaxDecodedSamples = 2000;
    static constexpr int BitRate = 40000;

    OpusVoiceCodec();
    ~OpusVoiceCodec();
    OpusVoiceCodec(const OpusVoiceCodec &) = delete;
    OpusVoiceCodec &operator=(const OpusVoiceCodec &) = delete;

    // Creates the encoder (with discontinuous transmission when `dtx`) and then the decoder.
    // On failure returns the error text for the user; the encoder is kept when only the decoder
    // failed, so that capture can still send.
    QString create(bool dtx);
    void release();

    bool hasEncoder() const { return m_encoder != nullptr; }
    bool hasDecoder() const { return m_decoder != nullptr; }

    // Encodes one frame of FrameSamples samples into `packet` (resized to the encoded length).
    // Returns the encoded length or a negative Opus error code.
    int encodeFrame(const qint16 *frame, QByteArray &packet);

    // Decodes one packet into `pcm` (capacity kept between calls). Returns the number of
    // samples or a negative Opus error code; `pcm` is cut to the decoded samples.
    int decode(const QByteArray &packet, QByteArray &pcm);

    bool encoderInDtx() const;
    void resetEncoder();

    static QString errorText(int opusError);

private:
    struct EncoderDeleter
    {
        void operator()(OpusEncoder *e) const;
    };
    struct DecoderDeleter
    {
        void operator()(OpusDecoder *d) const;
    };

    std::unique_ptr<OpusEncoder, EncoderDeleter> m_encoder;
    std::unique_ptr<OpusDecoder, DecoderDeleter> m_decoder;
};
