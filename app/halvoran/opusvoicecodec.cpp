/*
 * Wraps the libopus C interface in owning handles. After create, 16-bit samples go through
 * encodeFrame and packets through decode. Both handles carry stream state from call to call, so
 * frames and packets must come in stream order. Without a handle the coding calls return
 * OPUS_INVALID_STATE instead of calling libopus.
 */
#include "opusvoicecodec.h"

#include <opus/opus.h>

OpusVoiceCodec::OpusVoiceCodec() = default;
OpusVoiceCodec::~OpusVoiceCodec() = default;

void OpusVoiceCodec::EncoderDeleter::operator()(OpusEncoder *e) const
{
    opus_encoder_destroy(e);
}

void OpusVoiceCodec::DecoderDeleter::operator()(OpusDecoder *d) const
{
    opus_decoder_destroy(d);
}

QString OpusVoiceCodec::create(bool dtx)
{
    int error = OPUS_OK;
    OpusEncoder *encoder = opus_encoder_create(SampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK || !encoder) {
        if (encoder)
            opus_encoder_destroy(encoder);
        return QStringLiteral("Failed to create Opus encoder: %1").arg(errorText(error));
    }
    opus_encoder_ctl(encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    opus_encoder_ctl(encoder, OPUS_SET_LSB_DEPTH(16));
    if (dtx)
        opus_encoder_ctl(encoder, OPUS_SET_DTX(1));
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(BitRate));
    // Stored before the decoder is tried, so an early return below cannot leak it.
    m_encoder.reset(encoder);

    OpusDecoder *decoder = opus_decoder_create(SampleRate, 1, &error);
    if (error != OPUS_OK || !decoder) {
        if (decoder)
            opus_decoder_destroy(decoder);
        // Drops a decoder left from an earlier call, so that hasDecoder does not report one that
        // create failed to renew.
        m_decoder.reset();
        return QStringLiteral("Failed to create Opus decoder: %1").arg(errorText(error));
    }
    m_decoder.reset(decoder);
    return {};
}

void OpusVoiceCodec::release()
{
    m_encoder.reset();
    m_decoder.reset();
}

int OpusVoiceCodec::encodeFrame(const qint16 *frame, QByteArray &packet)
{
    if (!m_encoder)
        return OPUS_INVALID_STATE;
    // opus_encode writes into the raw buffer, so it is sized to the limit first and then cut to
    // the n bytes written, or to none on an error.
    packet.resize(MaxPacketBytes);
    const opus_int32 n
        = opus_encode(m_encoder.get(), frame, FrameSamples,
                      reinterpret_cast<unsigned char *>(packet.data()), MaxPacketBytes);
    packet.resize(n < 0 ? 0 : n);
    return n;
}

int OpusVoiceCodec::decode(const QByteArray &packet, QByteArray &pcm)
{
    if (!m_decoder)
        return OPUS_INVALID_STATE;
    if (pcm.capacity() < MaxDecodedSamples * 2)
        pcm.reserve(MaxDecodedSamples * 2);
    // Sizes are in bytes, two for each sample: a packet of 320 samples leaves 640 of the 4000
    // bytes offered here.
    pcm.resize(MaxDecodedSamples * 2);
    const int n
        = opus_decode(m_decoder.get(), reinterpret_cast<const unsigned char *>(packet.constData()),
                      static_cast<opus_int32>(packet.size()),
                      reinterpret_cast<opus_int16 *>(pcm.data()), MaxDecodedSamples, 0);
    pcm.resize(n < 0 ? 0 : n * 2);
    return n;
}

// False also covers a missing encoder and a failed query.
bool OpusVoiceCodec::encoderInDtx() const
{
    if (!m_encoder)
        return false;
    opus_int32 inDtx = 0;
    if (opus_encoder_ctl(m_encoder.get(), OPUS_GET_IN_DTX(&inDtx)) != OPUS_OK)
        return false;
    return inDtx != 0;
}

// Clears what the encoder remembers of earlier frames, so the next frame starts a fresh stream.
void OpusVoiceCodec::resetEncoder()
{
    if (m_encoder)
        opus_encoder_ctl(m_encoder.get(), OPUS_RESET_STATE);
}

QString OpusVoiceCodec::errorText(int opusError)
{
    return QString::fromUtf8(opus_strerror(opusError));
}
