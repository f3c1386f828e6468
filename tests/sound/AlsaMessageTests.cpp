#include "sound/Sound_Manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// Everything written to the standard error stream, by this process and the libraries
// in it, between construction and Text.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        Restore();
        std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string Text()
    {
        Restore();
        std::string text;
        std::rewind(file_);
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) {
            text += static_cast<char>(c);
        }
        return text;
    }

private:
    void Restore()
    {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }

    std::FILE* file_;
    int saved_;
};

} // namespace

// Without a sound card, alsa-lib writes its own "ALSA lib ..." lines while OpenAL Soft
// lists and opens devices; a start of the sound engine leaves the terminal to the
// game's one line. Where there is a sound card the device opens and nothing is
// written either way.
TEST(SoundStartUpOnAlsa, WritesNoneOfTheSoundLibrarysMessages)
{
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (alsa == nullptr) {
        GTEST_SKIP() << "libasound.so.2 is not installed: OpenAL Soft has no ALSA driver to open here";
    }
    dlclose(alsa);
    StderrCapture capture;
    {
        Sound::SoundManager manager;
        manager.Initialize(-1, 5);
    }
    EXPECT_THAT(capture.Text(), testing::Not(testing::HasSubstr("ALSA lib")));
}
