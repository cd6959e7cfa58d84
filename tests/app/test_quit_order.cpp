// The quit writes every file the editor keeps before any MIDI port or client closes,
// so that nothing a MIDI service does as it closes can cost a file; and the program's
// exit status tells a session script whether everything was saved.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimer>
#include <csignal>
#include <unistd.h>

#include "Rig.h"
#include "core/AppModel.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_OSX_Module.h"
#include "platform/AppPaths.h"

namespace {

// The loopback MIDI service, noting the first moment the editor closes anything of it.
class WatchedClient final : public CoreMidi::Client {
public:
    explicit WatchedClient(std::function<void()> closing)
        : m_inner(LoopbackMidi::createCoreMidiClient()), m_closing(std::move(closing)) {}
    ~WatchedClient() override { m_closing(); }
    void Init(const QString& name) override { m_inner->Init(name); }
    int64_t Handle() const override { return m_inner->Handle(); }
    std::unique_ptr<CoreMidi::OutputPort> CreateOutputPort(const QString& name) override {
        return std::make_unique<Out>(m_inner->CreateOutputPort(name), m_closing);
    }
    std::unique_ptr<CoreMidi::InputPort> CreateInputPort(const QString& name, CoreMidi::ReadHandler read) override {
        return std::make_unique<In>(m_inner->CreateInputPort(name, std::move(read)), m_closing);
    }
    int NumberOfSources() override { return m_inner->NumberOfSources(); }
    int NumberOfDestinations() override { return m_inner->NumberOfDestinations(); }
    CoreMidi::Endpoint GetSource(int i) override { return m_inner->GetSource(i); }
    CoreMidi::Endpoint GetDestination(int i) override { return m_inner->GetDestination(i); }
    std::optional<QString> StringProperty(const CoreMidi::Object& o, CoreMidi::Property key) override {
        return m_inner->StringProperty(o, key);
    }
    std::optional<QByteArray> ConnectionUniqueID(const CoreMidi::Object& o) override {
        return m_inner->ConnectionUniqueID(o);
    }
    CoreMidi::Object FindObjectByUniqueID(int32_t id) override { return m_inner->FindObjectByUniqueID(id); }
    bool Send(CoreMidi::OutputPort* port, const CoreMidi::Endpoint& dest, const CoreMidi::PacketList& packets) override {
        return m_inner->Send(port ? static_cast<Out*>(port)->inner.get() : nullptr, dest, packets);
    }
    void Close() override {
        m_closing();
        m_inner->Close();
    }
    void Delay(double seconds) override { m_inner->Delay(seconds); }
    bool PacedInline() const override { return m_inner->PacedInline(); }

private:
    struct Out final : CoreMidi::OutputPort {
        Out(std::unique_ptr<CoreMidi::OutputPort> port, std::function<void()> closing)
            : inner(std::move(port)), closing(std::move(closing)) {}
        ~Out() override { closing(); }
        void ConnectSource(const CoreMidi::Endpoint& e) override { inner->ConnectSource(e); }
        void DisconnectSource(const CoreMidi::Endpoint& e) override {
            closing();
            inner->DisconnectSource(e);
        }
        std::unique_ptr<CoreMidi::OutputPort> inner;
        std::function<void()> closing;
    };
    struct In final : CoreMidi::InputPort {
        In(std::unique_ptr<CoreMidi::InputPort> port, std::function<void()> closing)
            : inner(std::move(port)), closing(std::move(closing)) {}
        ~In() override { closing(); }
        void ConnectSource(const CoreMidi::Endpoint& e) override { inner->ConnectSource(e); }
        void DisconnectSource(const CoreMidi::Endpoint& e) override {
            closing();
            inner->DisconnectSource(e);
        }
        std::unique_ptr<CoreMidi::InputPort> inner;
        std::function<void()> closing;
    };
    std::unique_ptr<CoreMidi::Client> m_inner;
    std::function<void()> m_closing;
};

const char* const kAlwaysWritten[] = {"vekdsipas.ini", "vorn_user.dat", "vorn_factory.dat", "tembrolt.ini"};

}  // namespace

TEST(QuitOrder, FileQuitWritesEveryFileBeforeAnyMidiPortOrClientCloses) {
    apptest::Instrument instrument;
    apptest::RunningApp running;
    bool armed = false;
    QStringList onDiskAtFirstClose;
    bool closed = false;
    const QString folder = AppPaths::appFolder();
    MIDI_OSX_Module::SetPlatform([&] {
        return std::make_unique<WatchedClient>([&] {
            if (!armed || closed) return;
            closed = true;
            for (const char* name : kAlwaysWritten)
                if (QFile::exists(folder + name)) onDiskAtFirstClose << name;
        });
    });
    EditX::AskExit = [] { return true; };
    ASSERT_TRUE(running.showUpToPages());
    // The port search opens the instrument's ports a second after MIDI starts.
    ASSERT_TRUE(apptest::waitFor([] { return MIDI_Module::MIDI_OUT_NUMBER >= 0 && MIDI_Module::MIDI_IN_NUMBER >= 0; }));

    // What the start-up read is gone from the folder: the quit writes it all again.
    for (const char* name : kAlwaysWritten) QFile::remove(folder + name);
    armed = true;
    QTimer::singleShot(0, running.window, [w = running.window] {
        EXPECT_TRUE(apptest::Rig::chooseMenuItem(w, QStringLiteral("FileQuit")));
    });
    EXPECT_EQ(running.app.exec(), 0);
    EditX::AskExit.reset();
    EXPECT_TRUE(closed) << "MIDI did not close";
    EXPECT_EQ(onDiskAtFirstClose.join(' ').toStdString(), "vekdsipas.ini vorn_user.dat vorn_factory.dat tembrolt.ini");
}

// The exit status of the process, as a session script sees it, after a signal quit:
// 1 when a file could not be saved, 0 when all was. Also when what the quit prints
// goes into a pipe nobody reads any more (a closed terminal pipe; the same as the
// socket of a MIDI service that died): the write fails, the quit goes on. And when
// closing MIDI, the quit's last step, hangs (a MIDI service that does not answer): a
// second signal then ends the program at once, since every file is written.
TEST(QuitOrder, ASignalQuitEndsTheProgramNonZeroWhenAFileCouldNotBeSaved) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts the program afresh
    struct Case {
        bool saveFails;
        bool readerGone;
        bool closeHangs;
    };
    for (const Case c : {Case{true, false, false}, Case{false, false, false}, Case{true, true, false},
                         Case{true, false, true}, Case{false, false, true}}) {
        const bool saveFails = c.saveFails;
        SCOPED_TRACE(saveFails ? "a save fails" : "every save works");
        SCOPED_TRACE(c.readerGone ? "stderr's reader gone" : "stderr read");
        SCOPED_TRACE(c.closeHangs ? "closing MIDI hangs" : "MIDI closes");
        EXPECT_EXIT(
            {
                if (c.readerGone) {
                    int ends[2];
                    if (::pipe(ends) != 0) std::_Exit(4);
                    ::close(ends[0]);
                    ::dup2(ends[1], STDERR_FILENO);
                }
                apptest::RunningApp running;  // in a folder of its own (the program's TempHome)
                if (!running.showUpToPages()) std::_Exit(3);
                if (saveFails) {
                    // A folder where the user banks go: they cannot be written.
                    const QString banks = Declarations::App_App_Path + Declaration_Module::Data_User_File_Name();
                    QFile::remove(banks);
                    QDir().mkpath(banks);
                }
                if (c.closeHangs)
                    AppModel::hooks().stopMidi = [] {
                        std::raise(SIGTERM);  // the user's session ends meanwhile
                        for (int waited = 0; waited < 600; ++waited) ::usleep(50000);
                        std::_Exit(5);
                    };
                QTimer::singleShot(0, [] { std::raise(SIGTERM); });
                std::_Exit(App::exitCode(running.app.exec()));
            },
            ::testing::ExitedWithCode(saveFails ? 1 : 0),
            saveFails && !c.readerGone ? "save user banks failed" : "");
    }
    GTEST_FLAG_SET(death_test_style, style);
}
