// The simulated instrument as a program of its own: opens JACK ports named
// "vavede da-1" and answers as the instrument does, until its standard input closes
// or it is terminated. Prints "ready" once its ports are open (ends at once when they
// can't be).
// Options: --stall-after N (program requests above N go unanswered); --name NAME (its
// ports bear that name instead: another device on the graph).
// Commands on standard input: "bank N" prints a digest of bank N, "sysex N" one of the
// SysEx messages received with manufacturer byte N, "edit", "note" and "note K" what
// arrived of the edit-buffer dumps, the note-ons and those of key K, and when, "buffer N"
// the edit buffer, "edits" the records of the whole edit-buffer dumps in order, "bytes"
// the count of bytes that reached its port, "record B P" one record, "once" how many
// came not counting copies sent again, "order K" how many of those came before key K's
// first note (see below), "ends" how the SysEx messages that reached its port ended.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <map>
#include <unistd.h>

#include "JackPeer.h"
#include "params/Zuruzov_DA1_Module.h"
#include "support/VirtualDA1.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The parameter map by which it applies the parameter changes it receives.
    Zuruzov_DA1_Module::Load_Orv_Parameters();
    da1test::VirtualDA1 da1;
    const QStringList args = app.arguments();
    const int stall = args.indexOf(QStringLiteral("--stall-after"));
    if (stall > 0 && stall + 1 < args.size()) da1.stallAfterProgram = args[stall + 1].toInt();

    const int named = args.indexOf(QStringLiteral("--name"));
    const std::string name = named > 0 && named + 1 < args.size() ? args[named + 1].toStdString() : "vavede da-1";
    e2e::JackPeer peer(name);
    if (!peer.ok()) {
        std::fprintf(stderr, "the instrument's JACK ports did not open\n");
        return 1;
    }
    da1.output = [&](const QByteArray& packet) { peer.send(packet); };

    // When the edit-buffer dumps and the note-ons arrived, on the steady clock that every
    // process of the machine shares (nanoseconds); a dump whose length is not a whole
    // dump's was cut on the way.
    const auto now = [] {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
    };
    struct Arrivals {
        int count = 0;
        int cut = 0;
        long long lastAt = 0;
        int dumpsBefore = -1;  // of a key: the dumps sent once that came before its first note-on
    } dumps, notes;
    // Edit-buffer dumps that arrived, each sent once: one that came after a cut dump or
    // after an F7 outside any message (a sender closes what a dump at risk may have left
    // open before it sends that dump again) may be a copy, and is not counted.
    int dumpsSentOnce = 0;
    bool mayBeACopy = false;
    bool inSysex = false;  // as the instrument reads: only F7 ends a message
    std::map<int, Arrivals> notesOfKey;
    QByteArray lastDump;
    QList<QByteArray> wholeDumps;  // SHA-1 of each whole edit-buffer dump's record, in order
    qsizetype sysexSeen = 0, channelSeen = 0;
    qsizetype sysexFrom = 0;  // where "sysex N" starts counting

    // JACK delivers on its own thread; the instrument works on this one.
    qsizetype seen = 0;
    QTimer poll;
    poll.setInterval(1);
    poll.setTimerType(Qt::PreciseTimer);
    const auto takeArrivals = [&] {
        for (; sysexSeen < da1.sysexLog.size(); ++sysexSeen) {
            const QByteArray& m = da1.sysexLog[sysexSeen];
            if (!m.startsWith(da1test::VirtualDA1::header()) || m.size() < 11 || uint8_t(m[9]) != 0x03) continue;
            ++dumps.count;
            dumps.lastAt = now();
            if (m.size() != 1182) ++dumps.cut;
            lastDump = m;
            if (!mayBeACopy) ++dumpsSentOnce;
            mayBeACopy = m.size() != 1182;
            if (m.size() == 1182)
                wholeDumps.append(QCryptographicHash::hash(da1test::VirtualDA1::unpack(m.mid(10, 1171)),
                                                           QCryptographicHash::Sha1)
                                      .toHex());
        }
        for (; channelSeen < da1.channelLog.size(); ++channelSeen) {
            const QByteArray& m = da1.channelLog[channelSeen];
            if ((uint8_t(m[0]) & 0xF0) != 0x90 || uint8_t(m[2]) == 0) continue;
            ++notes.count;
            notes.lastAt = now();
            Arrivals& key = notesOfKey[uint8_t(m[1])];
            if (key.count++ == 0) key.dumpsBefore = dumpsSentOnce;
            key.lastAt = notes.lastAt;
        }
    };
    const auto takeReceived = [&] {
        // A byte at a time, so that what arrived is taken in the order it came: which
        // dumps a note came after.
        const QByteArray all = peer.received();
        for (; seen < all.size(); ++seen) {
            const uint8_t b = uint8_t(all[seen]);
            if (inSysex)
                inSysex = b != 0xF7;
            else if (b == 0xF0)
                inSysex = true;
            else if (b == 0xF7)
                mayBeACopy = true;
            da1.receive(all.mid(seen, 1));
            takeArrivals();
        }
    };
    QObject::connect(&poll, &QTimer::timeout, takeReceived);
    poll.start();

    // The test holds our standard input open; when it goes, so do we. A line "bank N"
    // is answered with "bank N " and the SHA-1 of the bank's 99 records, in hex.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray line;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        line.append(buffer, n);
        // An answer tells of everything received so far, also what a late poll has not
        // taken yet.
        takeReceived();
        for (qsizetype end; (end = line.indexOf('\n')) >= 0; line.remove(0, end + 1)) {
            const QList<QByteArray> words = line.left(end).trimmed().split(' ');
            if (words.size() == 1 && words[0] == "edit") {
                // "edit" is answered with "edit", the count of edit-buffer dumps received,
                // how many of them were cut, when the last arrived and the SHA-1 of its
                // record (0 and "-" before the first).
                const QByteArray record =
                    lastDump.size() == 1182 ? da1test::VirtualDA1::unpack(lastDump.mid(10, 1171)) : QByteArray();
                std::printf("edit %d %d %lld %s\n", dumps.count, dumps.cut, dumps.lastAt,
                            record.isEmpty() ? "-"
                                             : QCryptographicHash::hash(record, QCryptographicHash::Sha1)
                                                   .toHex()
                                                   .constData());
                std::fflush(stdout);
                continue;
            }
            if (words.size() == 1 && words[0] == "edits") {
                // "edits" is answered with "edits" and the SHA-1 of each whole edit-buffer
                // dump's record received, in order.
                std::printf("edits %s\n", wholeDumps.join(' ').constData());
                std::fflush(stdout);
                continue;
            }
            if (words.size() == 1 && words[0] == "note") {
                // "note" is answered with "note", the count of note-ons received and when
                // the last arrived.
                std::printf("note %d %lld\n", notes.count, notes.lastAt);
                std::fflush(stdout);
                continue;
            }
            if (words.size() == 2 && words[0] == "buffer") {
                // "buffer N" is answered with "buffer N", the SHA-1 of the edit buffer's
                // record and the value of its byte N.
                const int index = words[1].toInt();
                if (index < 0 || index >= da1.editBuffer.size()) continue;
                std::printf("buffer %d %s %d\n", index,
                            QCryptographicHash::hash(da1.editBuffer, QCryptographicHash::Sha1).toHex().constData(),
                            int(uint8_t(da1.editBuffer[index])));
                std::fflush(stdout);
                continue;
            }
            if (words.size() == 2 && words[0] == "note") {
                // "note K" is answered with "note K", the count of note-ons of key K received
                // and when the last arrived.
                const int k = words[1].toInt();
                const Arrivals a = notesOfKey.count(k) ? notesOfKey[k] : Arrivals{};
                std::printf("note %d %d %lld\n", k, a.count, a.lastAt);
                std::fflush(stdout);
                continue;
            }
            if (words.size() == 1 && words[0] == "bytes") {
                // "bytes" is answered with "bytes" and the count of bytes that reached the
                // port so far, of whole messages or not.
                std::printf("bytes %lld\n", static_cast<long long>(peer.arrived()));
                std::fflush(stdout);
                continue;
            }
            if (words.size() == 1 && words[0] == "ends") {
                // "ends" is answered with "ends", the count of F7s that ended a SysEx message,
                // that of F7s that came outside any, 1 while the port is inside a message
                // (else 0), the count of status bytes that came inside one, and that of data
                // bytes that came with no status byte before them.
                std::printf("ends %d %d %d %d %d\n", peer.sysexEnds(), peer.strayEnds(), peer.insideSysex() ? 1 : 0,
                            peer.unended(), peer.headless());
                std::fflush(stdout);
                continue;
            }
            if (words.size() == 1 && words[0] == "once") {
                // "once" is answered with "once" and the number of edit-buffer dumps sent once
                // that have arrived (see dumpsSentOnce).
                std::printf("once %d\n", dumpsSentOnce);
                std::fflush(stdout);
                continue;
            }
            if (words.size() == 2 && words[0] == "order") {
                // "order K" is answered with "order K" and the number of edit-buffer dumps
                // sent once that had arrived before the first note-on of key K (-1: none came).
                const int k = words[1].toInt();
                std::printf("order %d %d\n", k, notesOfKey.count(k) ? notesOfKey[k].dumpsBefore : -1);
                std::fflush(stdout);
                continue;
            }
            if (words.size() == 1 && words[0] == "forget") {
                // The SysEx messages so far count no more in "sysex N".
                sysexFrom = da1.sysexLog.size();
                std::printf("forget 1\n");
                std::fflush(stdout);
                continue;
            }
            if (words.size() == 2 && words[0] == "sysex") {
                // "sysex N" is answered with "sysex N", the count of complete SysEx
                // messages whose manufacturer byte is N, their bytes and their SHA-1.
                const int maker = words[1].toInt();
                QCryptographicHash hash(QCryptographicHash::Sha1);
                int count = 0;
                qsizetype bytes = 0;
                for (const QByteArray& m : da1.sysexLog.mid(sysexFrom))
                    if (m.size() > 1 && uint8_t(m[1]) == maker) {
                        ++count;
                        bytes += m.size();
                        hash.addData(m);
                    }
                std::printf("sysex %d %d %lld %s\n", maker, count, static_cast<long long>(bytes),
                            hash.result().toHex().constData());
                std::fflush(stdout);
                continue;
            }
            if (words.size() == 3 && words[0] == "record") {
                // "record B P" is answered with "record B P" and the SHA-1 of that record.
                const int bank = words[1].toInt(), program = words[2].toInt();
                if (bank < 0 || bank >= da1test::VirtualDA1::kBanks || program < 0 || program >= 99) continue;
                std::printf("record %d %d %s\n", bank, program,
                            QCryptographicHash::hash(da1.banks[bank][program], QCryptographicHash::Sha1)
                                .toHex()
                                .constData());
                std::fflush(stdout);
                continue;
            }
            if (words.size() != 2 || words[0] != "bank") continue;
            const int bank = words[1].toInt();
            if (bank < 0 || bank >= da1test::VirtualDA1::kBanks) continue;
            QCryptographicHash hash(QCryptographicHash::Sha1);
            for (const QByteArray& record : da1.banks[bank]) hash.addData(record);
            std::printf("bank %d %s\n", bank, hash.result().toHex().constData());
            std::fflush(stdout);
        }
    });

    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
