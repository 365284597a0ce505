#pragma once
// Helpers for tests: running the ffmpeg/ffprobe command lines to make and check media, and
// locating the assembled program folder.

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace testsupport {

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool ok() const { return exitCode == 0; }
};

// Runs a program with an argument list (no shell) and waits up to timeoutMs.
ToolRun runTool(const QString& program, const QStringList& args, int timeoutMs = 120000);

// Runs the ffmpeg command line quietly with -y; true when it exited 0.
bool ffmpeg(const QStringList& args);

// A short test clip: testsrc video and a sine tone (when withAudio), 320x240 by default.
bool makeClip(const QString& path, double seconds = 2.0, int width = 320, int height = 240,
              bool withAudio = true);

// A short tone as a sound file.
bool makeTone(const QString& path, double seconds = 2.0, int sampleRate = 44100);

// ffprobe -show_format -show_streams as JSON; empty object when ffprobe failed.
QJsonObject probe(const QString& path);

// The n-th stream of a codec type ("video", "audio") in a probe; empty when there is none.
QJsonObject streamOf(const QJsonObject& probe, const QString& type, int n = 0);
// How many streams of a codec type a probe lists.
int streamCount(const QJsonObject& probe, const QString& type);
// A number of a probe object (ffprobe writes many numbers as strings).
double number(const QJsonObject& o, const char* key);

// A three-title NTSC DVD made with dvdauthor and genisoimage: dir/disc (the folder holding
// VIDEO_TS) and dir/disc.iso; see make_dvd_fixture.sh for its titles. True when it was made.
bool makeDvdFixture(const QString& dir);

// Folder of the assembled programs and resources.
QString distDir();

} // namespace testsupport
