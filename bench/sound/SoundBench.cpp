// The sound engine on OpenAL Soft's null driver, which mixes in real time, with
// SFML 2.5 on the same files beside it. The files: 10 s of 16-bit stereo at
// 44,100 Hz, as WAV and as Ogg Vorbis.
//   Streams/<format>/N       N looping streams of 2 half-second buffers, played
//                            for 5 s at the game's 30 ms period; the main thread
//                            stops and replays one of them every 16 ms. Counters:
//                            cpu_per_second   process CPU seconds per second played
//                            pass_cpu_us      the streaming thread's CPU per pass
//                                             (mean, from the scheduler's account)
//                            lock_wait_max_us the longest main-thread call that
//                                             takes the manager lock
//                            underruns        streams seen stopped with an empty queue
//   SteadyStreams/<format>/N the same streams with the main thread only sleeping, as
//                            SfmlStreams plays them: the counters above.
//   SleepOnly                a thread that only waits the period out on a condition,
//                            as the streaming thread does between passes: counter
//                            pass_cpu_us, the part of the above that is the wait.
//   SfmlStreams/<format>/N   N looping sf::Music on the same file, 5 s.
//   Decode/<format>          a whole-file decode (LoadAll; SFML: InputSoundFile::read):
//                            counter mb_per_cpu_second, MB of PCM per CPU second.
// Both engines own the process's one current OpenAL context, so they run in turn.
#include "pal/PAL_Thread.h"
#include "pal/PAL_ThreadManager.h"
#include "sound/Sound_Manager.h"
#include "sound/Sound_OggEntryPoints.h"
#include "tests/sound/SoundTestFiles.h"

#include <benchmark/benchmark.h>

#if QUIVALA_WITH_SFML
#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#endif

#include <AL/al.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kSeconds = 10;
constexpr std::int32_t kPeriod = 30;
constexpr auto kPlayTime = std::chrono::seconds(5);
constexpr auto kMainThreadStep = std::chrono::milliseconds(16);

enum FileKind { kWav = 0, kOgg = 1 };

// The two files, made once per run.
struct Files {
    SoundTest::TempFolder folder;
    std::string wav;
    std::string ogg;

    Files()
    {
        const SoundTest::Bytes pcm = SoundTest::Pcm16(kRate * kSeconds, 2, [](std::uint32_t frame, std::uint32_t channel) {
            return static_cast<std::int16_t>((frame * (channel + 3)) % 20000 - 10000);
        });
        wav = folder.Write("music.wav", SoundTest::Wave16(2, kRate, pcm));
        ogg = folder.Write("music.ogg", SoundTest::EncodeOgg(2, kRate, kRate * kSeconds, {0.5f, 0.4f}));
    }

    const std::string& Path(std::int64_t kind) const { return kind == kWav ? wav : ogg; }
};

const Files& GetFiles()
{
    static const Files files;
    return files;
}

double ProcessCpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

std::vector<std::string> TaskIds()
{
    std::vector<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ids.push_back(entry.path().filename().string());
    }
    return ids;
}

std::string ReadFirstWord(const std::string& path)
{
    std::ifstream file(path);
    std::string word;
    file >> word;
    return word;
}

// The thread that joined the process since the given task list and is not one of
// OpenAL Soft's, which name themselves "alsoft-...": the streaming thread.
std::string FindNewThread(const std::vector<std::string>& before)
{
    for (const std::string& id : TaskIds()) {
        if (std::find(before.begin(), before.end(), id) == before.end() &&
            ReadFirstWord("/proc/self/task/" + id + "/comm").rfind("alsoft", 0) != 0) {
            return id;
        }
    }
    return {};
}

// A thread's time on the CPU so far (the scheduler's own account, in nanoseconds).
double ThreadCpuSeconds(const std::string& id)
{
    const std::string nanoseconds = ReadFirstWord("/proc/self/task/" + id + "/schedstat");
    return nanoseconds.empty() ? 0.0 : std::stod(nanoseconds) * 1e-9;
}

// With replays the main thread stops and replays one of the streams every step.
void RecordStreams(benchmark::State& state, std::int64_t kind, std::int64_t count, bool replays)
{
    const std::vector<std::string> tasks = TaskIds();
    Sound::SoundManager manager;
    if (!manager.Initialize(-1, kPeriod)) {
        state.SkipWithError("no OpenAL device");
        return;
    }
    const std::string streamingThread = FindNewThread(tasks);
    std::vector<Sound::SoundSource*> sources;
    for (std::int64_t index = 0; index < count; ++index) {
        Sound::SoundSource* source =
            manager.CreateSource(manager.LoadStreamed(GetFiles().Path(kind).c_str(), 0.5f, 2), true, true);
        if (source == nullptr) {
            state.SkipWithError("cannot load");
            return;
        }
        manager.PlaySource(source);
        sources.push_back(source);
    }
    double longestWait = 0.0;
    std::int64_t underruns = 0;
    const double cpuStart = ProcessCpuSeconds();
    const double threadStart = ThreadCpuSeconds(streamingThread);
    const Clock::time_point start = Clock::now();
    for (std::int64_t step = 0; Clock::now() - start < kPlayTime; ++step) {
        std::this_thread::sleep_for(kMainThreadStep);
        Sound::SoundSource* source = sources[static_cast<std::size_t>(step) % sources.size()];
        for (Sound::SoundSource* watched : sources) {
            ALint queued = 0;
            alGetSourcei(watched->GetALSource(), AL_BUFFERS_QUEUED, &queued);
            underruns += !watched->IsPlaying() && queued == 0 && watched != source ? 1 : 0;
        }
        if (!replays) {
            continue;
        }
        const Clock::time_point before = Clock::now();
        if (step % 2 == 0) {
            manager.StopSource(source);
        } else {
            manager.PlaySource(source);
        }
        longestWait = std::max(longestWait, std::chrono::duration<double, std::micro>(Clock::now() - before).count());
    }
    const double played = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["cpu_per_second"] = (ProcessCpuSeconds() - cpuStart) / played;
    state.counters["pass_cpu_us"] = (ThreadCpuSeconds(streamingThread) - threadStart) * 1e6 / (played * 1000.0 / kPeriod);
    state.counters["lock_wait_max_us"] = longestWait;
    state.counters["underruns"] = static_cast<double>(underruns);
}

void Streams(benchmark::State& state)
{
    for (auto _ : state) {
        RecordStreams(state, state.range(0), state.range(1), true);
    }
}

void SteadyStreams(benchmark::State& state)
{
    for (auto _ : state) {
        RecordStreams(state, state.range(0), state.range(1), false);
    }
}

// Waits out each period on a condition that nothing signals, as the streaming
// thread does between passes.
void SleepPeriods(PAL::Thread* thread)
{
    PAL::ThreadManager objects;
    PAL::Mutex mutex = objects.CreateMutex();
    PAL::Condition condition = objects.CreateCondition();
    PAL::ThreadManager::LockMutex(mutex);
    while (thread->ShouldContinue()) {
        PAL::ThreadManager::WaitFor(condition, mutex, kPeriod);
    }
    PAL::ThreadManager::UnlockMutex(mutex);
}

void SleepOnly(benchmark::State& state)
{
    for (auto _ : state) {
        const std::vector<std::string> tasks = TaskIds();
        PAL::ThreadManager threads;
        PAL::Thread* thread = threads.CreateThread(&SleepPeriods, nullptr, nullptr,
                                                   PAL::ThreadManager::GetPriority(PAL::ThreadPriority::Normal), false);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string id = FindNewThread(tasks);
        const double threadStart = ThreadCpuSeconds(id);
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(kPlayTime);
        const double slept = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["pass_cpu_us"] = (ThreadCpuSeconds(id) - threadStart) * 1e6 / (slept * 1000.0 / kPeriod);
        threads.StopThread(thread, false);
        threads.WaitForThread(thread);
    }
}

void Decode(benchmark::State& state)
{
    // Without a manager, the Ogg reader is bound by hand.
    Sound::SetOggCallbacks();
    double cpu = 0.0;
    double bytes = 0.0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        Sound::SoundResource resource;
        if (resource.LoadAll(GetFiles().Path(state.range(0)).c_str()) != 0) {
            state.SkipWithError("cannot decode");
            break;
        }
        cpu += ProcessCpuSeconds() - before;
        bytes += resource.GetPcmSize();
    }
    Sound::ClearOggCallbacks();
    state.counters["mb_per_cpu_second"] = bytes / 1e6 / cpu;
}

#if QUIVALA_WITH_SFML
void SfmlStreams(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::unique_ptr<sf::Music>> streams;
        for (std::int64_t index = 0; index < state.range(1); ++index) {
            auto music = std::make_unique<sf::Music>();
            if (!music->openFromFile(GetFiles().Path(state.range(0)))) {
                state.SkipWithError("cannot open");
                return;
            }
            music->setLoop(true);
            music->play();
            streams.push_back(std::move(music));
        }
        const double cpuStart = ProcessCpuSeconds();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(kPlayTime);
        const double played = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["cpu_per_second"] = (ProcessCpuSeconds() - cpuStart) / played;
    }
}

void SfmlDecode(benchmark::State& state)
{
    double cpu = 0.0;
    double bytes = 0.0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        sf::InputSoundFile file;
        if (!file.openFromFile(GetFiles().Path(state.range(0)))) {
            state.SkipWithError("cannot decode");
            return;
        }
        std::vector<sf::Int16> samples(static_cast<std::size_t>(file.getSampleCount()));
        const sf::Uint64 read = file.read(samples.data(), samples.size());
        cpu += ProcessCpuSeconds() - before;
        bytes += static_cast<double>(read) * 2.0;
    }
    state.counters["mb_per_cpu_second"] = bytes / 1e6 / cpu;
}
#endif

void StreamArguments(benchmark::internal::Benchmark* benchmark)
{
    for (std::int64_t kind : {kWav, kOgg}) {
        for (std::int64_t count : {1, 8, 32}) {
            benchmark->Args({kind, count});
        }
    }
}

BENCHMARK(Streams)->Apply(StreamArguments)->ArgNames({"ogg", "streams"})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(SteadyStreams)->Apply(StreamArguments)->ArgNames({"ogg", "streams"})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(SleepOnly)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(Decode)->DenseRange(kWav, kOgg)->ArgName("ogg")->Unit(benchmark::kMillisecond);
#if QUIVALA_WITH_SFML
BENCHMARK(SfmlStreams)->Apply(StreamArguments)->ArgNames({"ogg", "streams"})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(SfmlDecode)->DenseRange(kWav, kOgg)->ArgName("ogg")->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv)
{
    // Silent and real-time whatever the machine has; set before OpenAL's first call.
    setenv("ALSOFT_DRIVERS", "null", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
