#pragma once
// The MIDI service under the Linux layers: which one runs (a JACK server, else ALSA),
// the ports it lists and the names they are shown under.
#include <rtmidi/RtMidi.h>

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace LinuxMidi {

inline bool isJack(RtMidi::Api api) { return api == RtMidi::UNIX_JACK; }

// A port of the service as a listing gives it.
struct Listed {
    std::string raw;
    // What tells a listed port from another of the same name made later (a device
    // unplugged and plugged in again): on ALSA the client and port numbers are part of
    // the raw name; on JACK how often its client registered is added.
    std::string identity;
    QString shown;  // the name the editor shows and saves (cleanPortName)
};

// Ports of one direction as the chosen service lists them.
class PortLister {
public:
    void open(RtMidi::Api api);
    void close();
    std::vector<Listed> list(bool sources);

private:
    RtMidi::Api m_api = RtMidi::UNSPECIFIED;
    std::vector<Listed> m_lastSources, m_lastDestinations;
    bool m_sourcesListed = false, m_destinationsListed = false;
    // ALSA's objects, which list without asking anybody.
    std::unique_ptr<RtMidiIn> m_in;
    std::unique_ptr<RtMidiOut> m_out;
};

// The service the layers use: the check's answer (asked now when nobody asked ahead).
// A JACK server that was there and is gone keeps MIDI off-line through JACK.
RtMidi::Api chooseApi();
// Whether the service gives the editor a client: a JACK server answered (or was there
// and stopped answering), or ALSA's sequencer opens.
bool serviceAnswers(RtMidi::Api api);
// Whether ALSA's sequencer opens (asked quietly).
bool alsaOpens();

// Problems of the MIDI system are not the user's business here: a missing system simply
// lists no ports.
void quietRtMidi(RtMidiError::Type, const std::string&, void*);
// RtMidi says some things on std::cerr before an error callback can be set (a client
// that will not open, as it makes its object): while one of these lives, std::cerr
// writes nothing. The layers make RtMidi objects on one thread at a time.
class QuietLibrary {
public:
    QuietLibrary();
    ~QuietLibrary();
    QuietLibrary(const QuietLibrary&) = delete;
    QuietLibrary& operator=(const QuietLibrary&) = delete;

private:
    std::streambuf* m_was;
};

// The editor's own ports, left out of every listing.
bool isOwnPort(const std::string& raw);

// The client that lists JACK's ports and counts its cycles is closed (on the JACK thread).
void closeJackLister();
// On the JACK thread: the editor's port `own` connected to `other` alone (an output to a
// destination, an input from a source), or to nothing when `other` is empty, once the
// server's cycles use that connection. False when the connection could not be made, or
// the graph in effect did not show it within the bound.
bool jackConnectAlone(const std::string& own, const std::string& other, bool ownIsSource);
// On the JACK thread: whether the editor's port `own` is connected to a port other than
// `other` (to any when `other` is empty), as the graph shows it.
bool jackConnectedBesides(const std::string& own, const std::string& other);
// On the JACK thread: `own` connected to `other` again where that connection is gone
// (another program removed it); other connections stay. `made`: it had to be connected.
bool jackReconnect(const std::string& own, const std::string& other, bool ownIsSource, bool& made);

}  // namespace LinuxMidi
