#include "JunkCleaner/KeepTable.h"
#include "JunkCleaner/NamePattern.h"
#include "JunkCleaner/RunningPrograms.h"
#include "JunkTree.h"
#include "support/FuseDisk.h"
#include "support/OrdinaryUser.h"
#include "support/Shortage.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, const char*> contents{
    {"commits", "0 1 me <me@x> 1 +0\tclone: from https://x\n1 2 me <me@x> 2 +0\tcommit: mine\n"},
    {"clone", "0 1 me <me@x> 1 +0\tclone: from https://x\n1 2 me <me@x> 2 +0\tpull: Fast-forward\n"},
    {"key", "Bag\n-----BEGIN RSA PRIVATE KEY-----\nMIIE\n"},
    {"certificate", "-----BEGIN CERTIFICATE-----\nPRIVATE KEY\n"},
};

/// A home as programs leave it, and how a scan judges what is in it. A line has a mark, "+" offered and ticked, "-"
/// offered without a tick, "?" offered as a leftover, "=" not offered, as nothing else in the home is, and after it
///
///     tmp/thesis.odt                     a file; what is in a folder for temporary files is old
///     .cache/pip · pip | http/a,b        a folder with these files and an ordinary one; the origin may be left out
///     .config/: dconf pulse              several folders
///     .steam | steam.pid<77              a file with this text, or with one of `contents`
///     .config/Slack | Lock>host-77       a link to that
///     ! 31 bwrap SNAP_NAME=firefox       no mark: a process, its program, and a variable it may have
class JunkHomes : public testing::Test, protected JunkTree {
protected:
    void make(std::string_view table) {
        forEachPart(table, '\n', [this](std::string_view part) {
            std::string line(part.substr(std::min(part.find_first_not_of(' '), part.size())));
            std::replace(line.begin(), line.end(), '@', '\xC1');  // Names from before UTF-8.
            const std::size_t colon = line.find(": ");
            if (line.starts_with('!')) {
                makeProcess(line.substr(2));
            } else if (colon == std::string::npos) {
                makeItem(line);
            } else {
                forEachPart(std::string_view(line).substr(colon + 2), ' ', [&](std::string_view name) {
                    makeItem(line.substr(0, colon) + std::string(name) + " | ordinary");
                });
            }
        });
    }

    /// A folder for each of these files, named with a number.
    void makeEach(const std::string& folder, std::string_view files) {
        int number = 0;
        forEachPart(files, ' ', [&](std::string_view file) {
            makeItem(folder + std::to_string(number++) + " | " + std::string(file));
        });
    }

    void expectJudged() const {
        std::set<std::string> missing = m_rows;
        for (const JunkItem& item : scan()) {
            const bool isLeftover = item.kind == JunkKind::leftover;
            const std::string row = (item.isSafeForBulk ? "+ " : isLeftover ? "? " : "- ") + placeOf(item);
            const std::string origin = " · " + item.origin.toStdString();
            EXPECT_EQ(missing.erase(row) + missing.erase(row + origin), 1U) << "offered: " << row + origin;
        }
        for (const std::string& row : missing) {
            EXPECT_EQ(row.front(), '=') << "not offered: " << row;
        }
    }

private:
    void makeProcess(const std::string& words) const {
        std::string number;
        std::string program;
        std::string variable;
        std::istringstream(words) >> number >> program >> variable;
        const std::string end(1, '\0');
        tree.text("system/proc/" + number + "/comm", "program\n");
        tree.text("system/proc/" + number + "/cmdline", program + end + "--x");
        tree.text("system/proc/" + number + "/environ", "A=b" + end + variable);
    }

    void makeItem(const std::string& line) {
        const std::size_t bar = std::min(line.find(" | "), line.size());
        const std::size_t dot = std::min(line.find(" · "), bar);
        const std::string path = line.substr(2, dot - 2);
        const bool isTemporary = path.starts_with("tmp/") || path.starts_with("system/var/tmp/");
        const std::string place = isTemporary ? path : "home/" + path;
        if (bar == line.size()) {
            makeFile(place);
        } else {
            tree.file(place + "/ordinary", 4096);
            forEachPart(std::string_view(line).substr(bar + 3), ',',
                        [&](std::string_view file) { makeFile(place + '/' + std::string(file)); });
        }
        if (isTemporary) {
            age(place, 400 * day);
        }
        m_rows.insert(line.substr(0, 2) + place + line.substr(dot, bar - dot));
    }

    void makeFile(const std::string& file) const {
        const std::size_t sign = std::min(file.find_first_of("<>"), file.size());
        const std::string path = file.substr(0, sign);
        const std::string what = file.substr(std::min(sign + 1, file.size()));
        if (what.empty()) {
            tree.file(path, 4096);
        } else if (file[sign] == '>') {
            tree.link(path, what);
        } else {
            tree.text(path, contents.contains(what) ? contents.at(what) : what);
        }
    }

    std::set<std::string> m_rows;
};

TEST_F(JunkHomes, WhatExistsOnlyOnceIsNeitherTickedNorALeftover) {
    constexpr std::string_view signs =
        "a.odt sub/Informe.DOCX x.kra x.xopp x.blend x.fcstd x.aup3 x.ardour x.mscz x.kdenlive DSC_0001.NEF x.autosave "
        "autosave/a deep/Recovery/a drafts/sub/a unsaved/a .x.swp .backup id_ed25519 a.p12 secring.gpg my.kdbx "
        "wallet.dat credentials.json Inbox.mbox mbox .stfolder .sync_ab12.db fc_recovery_file.xml uv/a.odt "
        "server.pem<key .git/logs/HEAD<commits box/cur/1,box/new/2,box/tmp/3 "
        "bare/HEAD,bare/objects/a,bare/refs/heads/main,bare/config";
    makeEach("- .cache/only", signs);
    makeEach("= .local/share/removed", signs);
    constexpr std::string_view dataOfAPerson =
        "saves/1 data/PG_VERSION work.ics a.vcf x_history m.gguf x.sav vaults/a wallets/a Maildir/cur/1 logins.json "
        "myplaces.kml";
    makeEach("+ .cache/data", dataOfAPerson);
    makeEach("= .config/removed", dataOfAPerson);
    constexpr std::string_view others =
        "odt a.odt.gz index.db places.sqlite a.png f_000123 recovery.js draft/a autosaver/a id_rsa.pub a.keys "
        "known_hosts mbox.idx swp a.swp.lz wallet.json credentials/a cur/1,new/2 HEAD,refs/a ca.pem<certificate "
        "tests/server.key<key .git/logs/HEAD<clone node_modules/x/template.docx lib/site-packages/docx/default.docx "
        "node_modules/m/recovery/a";
    makeEach("+ .cache/other", others);
    makeEach("? .config/other", others);
    // The folders in ~/Library are judged by their names alone.
    make(R"(+ .cache/uv | archive/docx/default.docx,archive/docx/.backup
            + .cache/yay | package/.git/logs/HEAD<clone
            - .cache/thesis.odt
            = .var/app/org.removed.Vault | data/my.kdbx
            ? Library/Application Support/Olvidada | my.kdbx
            + Library/Caches/Editor · Editor | thesis.odt
            ! 9 Editor)");
    expectJudged();
}

TEST_F(JunkHomes, WhatCannotBeReadIsNotTicked) {
    make(R"(+ .cache/plain | a
            - .cache/closed | ca.pem<certificate
            - .cache/cloned | .git/logs/HEAD<clone
            - .cache/unsearchable | sub/a
            + .cache/uv | sub/a)");
    fs::permissions(tree.path("home/.cache/closed/ca.pem"), fs::perms::none);
    fs::permissions(tree.path("home/.cache/cloned/.git/logs/HEAD"), fs::perms::none);
    fs::permissions(tree.path("home/.cache/unsearchable/sub"), fs::perms::owner_read);
    fs::permissions(tree.path("home/.cache/uv/sub"), fs::perms::owner_read);
    OrdinaryUser::own(tree.path());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree.path())) {
        OrdinaryUser::own(entry.path().string());
    }
    const OrdinaryUser user;
    expectJudged();
}

TEST_F(JunkHomes, WhatFailsIsNotTickedButWhatIsGoneIs) {
    FuseDisk disk(tree.path("home"));
    if (!disk.isMounted()) {
        GTEST_SKIP() << FuseDisk::whyNot;
    }
    make("- .cache/failing | a\n+ .cache/changing | a");
    disk.failStatus(".cache/failing/a", EIO);
    disk.failStatus(".cache/changing/a", ENOENT);
    expectJudged();
}

TEST_F(JunkHomes, EveryProgramMayRunWhereTheyCannotBeRead) {
    make("! 7 /usr/bin/editor");
    const FileURL proc = tree.url("system/proc");
    const FileURL lock = tree.url("lock");
    for (const rlim_t free : {0U, 1U}) {
        const Limit limit = Limit::toDescriptors(free);
        EXPECT_FALSE(RunningPrograms::read(proc)) << free;
        EXPECT_EQ(lockOwner(lock), std::vector<int>(1 - free, 0)) << free;
    }
    EXPECT_EQ(lockOwner(lock), std::vector<int>());
    tree.text("lock", "7\n");
    EXPECT_EQ(lockOwner(lock), std::vector{7});
    const auto running = RunningPrograms::read(proc);
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->runs("Editor"));
    EXPECT_TRUE(running->runs("program")) << "as the kernel calls it";
}

TEST_F(JunkHomes, ADeveloperAndToolsThatRun) {
    install({"code"});
    make(R"(+ .npm/_cacache · npm | content-v2/sha512/a
            + .npm/_logs/1.log · log
            - .gradle/caches · Gradle | modules-2/a
            + .cargo/registry/cache · Cargo | x/a.crate
            + .cargo/registry/src · Cargo | x/a/src/key.pem<key
            + go/pkg/mod/cache · Go | download/a
            = .: gradle/wrapper cargo/registry/index cargo/bin
            = go/pkg/mod/: x-v1
            + .m2/repository/org · Maven | a/1/a.jar,a/1/_remote.repositories
            = .m2/repository/com | mine/a/1/a.jar,mine/a/1/_remote.repositories,mine/a/maven-metadata-local.xml
            = .m2/repository/lib | a/1/a.jar
            - .cache/JetBrains/IdeaIC2023.2/caches · IdeaIC2023.2 | a
            + .cache/JetBrains/PyCharm2023.2/index · PyCharm2023.2 | a
            + .cache/Google/AndroidStudio2023.1/caches · AndroidStudio2023.1 | a
            + .cache/pypoetry/artifacts · Poetry | a
            - .cache/evolution/calendar · Evolution | a
            = .cache/: JetBrains/IdeaIC2023.2/LocalHistory Google/AndroidStudio2023.1/LocalHistory
            = .cache/: pypoetry/virtualenvs evolution/mail huggingface
            - .cache/pip · pip | http/a
            - .config/Code/CachedData · Code | a
            - .config/Code/Service Worker/CacheStorage · Code | a
            = .config/Code/Service Worker/Database | a
            ! 31 /usr/share/code/code
            ! 32 org.gradle.launcher.daemon.bootstrap.GradleDaemon
            ! 33 -Didea.paths.selector=IdeaIC2023.2
            ! 34 /usr/bin/pip)");
    expectJudged();
}

TEST_F(JunkHomes, FlatpaksSnapsElectronAndGames) {
    install({"slack", "Microsoft Teams", "chromium", "discord", "org.gimp.GIMP", "com.spotify.Client",
             "org.audacityteam.Audacity"});
    make(R"(- .var/app/org.gimp.GIMP/cache/gegl-0.4 · GIMP | a
            = .var/app/org.gimp.GIMP/: cache/nvim config/GIMP
            + .var/app/com.spotify.Client/cache/spotify · spotify | a
            + .var/app/com.spotify.Client/config/spotify/GPUCache · spotify | a
            = .var/app/com.spotify.Client/config/spotify/Local Storage | a
            - .var/app/org.audacityteam.Audacity/cache/audio · Audacity | SessionData/new.aup3unsaved
            ? .var/app/org.gone.App | cache/x/a,config/App/GPUCache/a
            - snap/firefox/common/.cache/mozilla · firefox | a
            = snap/firefox/common/.mozilla/: profile
            + .cache/Slack · Slack | a
            + .config/Slack/Cache · Slack | Cache_Data/a
            + .config/Slack/Partitions/main/DawnCache · Slack | a
            = .config/Slack | Local Storage/a,SingletonLock>host-4711
            = .config/teams-linked>../.config/Slack
            + .config/Microsoft/Teams/GPUCache · Teams | a
            + .config/Microsoft/Teams/Service Worker/CacheStorage · Teams | a
            - .config/discord/Cache · discord | a
            = .config/discord | Cookies,SingletonLock>host-77
            = .config/: lonely-slack/Cache chromium/Default/GPUCache
            = .config/chromium/Profile 1/Code Cache | a
            ? .config/Gone App | Cache/a,GPUCache/a
            - .local/share/Steam/steamapps/shadercache · Steam | 10/a
            = .local/share/Steam/steamapps/common/: Game
            = .steam | steam.pid<77
            ! 77 /usr/bin/steam
            ! 78 bwrap FLATPAK_ID=org.gimp.GIMP
            ! 79 bwrap SNAP_NAME=firefox
            = system/var/tmp/: young audacity-me
            + system/var/tmp/old · old | a
            - tmp/report.odt · odt
            + tmp/build.o · o)");
    age("system/var/tmp/young", 29 * day);
    age("system/var/tmp/old", 31 * day);
    expectJudged();
}

/// A home of fifteen years.
TEST_F(JunkHomes, AnOldHome) {
    install({"firefox", "gedit", "digikam", "krita", "code", "libreoffice", "qtractor"});
    applications->installed.applications = {QStringLiteral("dupeguru")};
    make(
        R"(+ .cache/: mozilla google-chrome thumbnails banshee-1 software-center deja-dup pip go-build upstart
+ .cache/: -rf @lbum my.kcache.bak fontconfig mesa_shader_cache 📷
+ .cache/event-sound-cache.tdb.1
= .cache/: ibus tracker3 gnome-software obexd kwin plasmashell icon-cache.kcache ksycoca5_es_x sessions xfce4 x.kdbx
= .cache/: simple-scan mypaint inkscape xournalpp FreeCAD buzztrax nvim emacs zsh keyring-AbC123 keepassxc rclone ncspot
+ tmp/: orbit-ana snapshot screenshots systemd temperature blu1.tmp lu.txt
= tmp/: ssh-AbCdEf gpg-x dbus-x tmux-1000 systemd-private-x snap.x lu1.tmp mozilla_x pulse-x krb5cc_1000 notes.swp
= tmp/: audacity-ana wireshark_eth0 1_autosave.blend
= .local/share/: Trash keyrings kwalletd evolution akonadi local-mail kmail2 telepathy TpLogger tomboy gnote shotwell
= .local/share/: zeitgeist nepomuk baloo tracker zsh Anki2 Steam lutris gnucash ubuntuone password-store containers flatpak
= .local/share/: webkit digikam gedit krita kxmlgui5 applications icons sounds gvfs-metadata gnome-shell nautilus plasma
= .local/share/: recently-used.xbel TelegramDesktop gnome-boxes calibre nvim data
? .local/share/: rhythmbox gwibber F-Spotter @rbol pulseview kdenlive gnomeish clementine
? .local/share/Ñandú Studio | a
= .config/: mozilla google-chrome-beta chromium BraveSoftware Skype gconf compiz-1 nautilus gnome-session gtk-2.0 xfce4
= .config/: Trolltech.conf QtProject.conf kdeglobals kwinrc plasma-org.kde.plasma.desktop-appletsrc ubuntuone keepassx
= .config/: dconf pulse autostart mimeapps.list user-dirs.dirs systemd monitors.xml monitors.xml~ fcitx5 org.gnome.Maps
= .config/: gnome-initial-setup-done filezilla hexchat libreoffice digikamrc Bitwarden 1Password Bitcoin electrum restic
= .config/: Signal joplin-desktop gnupg ssh pki libvirt Google
= .config/rncbc.org | Qtractor.conf
= .config/Hardcoded Software | dupeGuru/a
? .config/Puddle Inc. | puddletag.conf
? .config/Carpeta | a/Qtractor.conf
? .config/: banshee-1 ubuntu-tweak Pinta chromium-clone google-earth autokey menu GIMP transmission okular blender
= .var/app/: com.bitwarden.desktop org.x.KeePassXC org.x.Steam org.x.GnuCash org.x.Ollama
= Documentos/tesis.odt
= .: mozilla/firefox gconf/apps kde/share thunderbird/x.default bitcoin gnupg purple)");
    expectJudged();
}

/// Each row keeps what its pattern means, in capitals too, and not what only begins or ends like it.
TEST(KeepTable, KeepsWhatItsPatternsMeanAndNoMore) {
    for (const KeepList list : {KeepList::caches, KeepList::temporary, KeepList::support, KeepList::personal}) {
        const std::vector<std::string_view> patterns = keepPatterns(list);
        for (const std::string_view pattern : patterns) {
            std::string name(pattern);
            std::replace(name.begin(), name.end(), '*', 'x');
            const std::string capitals = QByteArray::fromStdString(name).toUpper().toStdString();
            for (const std::string& each :
                 {name, capitals, name + "q", "q" + name, name.substr(1), name.substr(0, name.size() - 1)}) {
                const auto means = [&](std::string_view other) {
                    return fnmatch(std::string(other).c_str(), each.c_str(), FNM_CASEFOLD) == 0;
                };
                EXPECT_EQ(!reasonToKeep(list, each).empty(), std::any_of(patterns.begin(), patterns.end(), means))
                    << each;
            }
        }
    }
}

}  // namespace
