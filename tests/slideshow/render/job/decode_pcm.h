#pragma once
// The whole audio of a file as the media engine decodes it for the mixer: interleaved signed
// 16-bit stereo at 44.1 kHz; empty when the file has no readable audio.

#include "platform/media/decoder.h"

#include <QByteArray>
#include <QString>

inline QByteArray decodePcm(const QString& file) {
    media::Decoder d;
    if (!d.open(file) || !d.setAudioOutput(44100, 2))
        return {};
    QByteArray all;
    for (;;) {
        auto b = d.readAudio();
        if (!b)
            break;
        all += *b;
    }
    return all;
}
