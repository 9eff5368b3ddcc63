#include "JunkCleaner/JunkScanner.h"
#include "JunkCleaner/RunningPrograms.h"
#include "JunkTree.h"
#include "support/FakeDesktop.h"
#include "support/FuseDisk.h"
#include "support/OrdinaryUser.h"
#include "support/Shortage.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

/// A home as programs leave it, described by lines: a path for a file, or one of the words below before it.
class JunkHomes : public testing::Test, protected JunkTree {
protected:
    void make(const std::string& lines) {
        std::istringstream input(lines);
        for (std::string line; std::getline(input, line);) {
            line.erase(0, line.find_first_not_of(' '));
            std::istringstream words(line);
            std::string word;
            words >> word;
            const std::string rest = line.substr(std::min(word.size() + 1, line.size()));
            if (word == "repository" || word == "clone") {
                tree.file("home/" + rest + "/a", 4096);
                tree.text("home/" + rest + "/.git/logs/HEAD",
                          word == "clone"
                              ? "0 1 me <me@x> 1 +0\tclone: from https://x\n1 2 me <me@x> 2 +0\tpull: Fast-forward\n"
                              : "0 1 me <me@x> 1 +0\tclone: from https://x\n1 2 me <me@x> 2 +0\tcommit: mine\n");
            } else if (word == "key" || word == "certificate") {
                tree.file("home/" + rest + ".idx", 4096);
                tree.text("home/" + rest, word == "key" ? "Bag\n-----BEGIN RSA PRIVATE KEY-----\nMIIE\n"
                                                        : "-----BEGIN CERTIFICATE-----\nPRIVATE KEY\n");
            } else if (word == "process") {  // number, variable or argument
                std::istringstream process(rest);
                std::string number;
                std::string what;
                process >> number >> what;
                const bool isVariable =
                    what.find("_ID=") != std::string::npos || what.find("_NAME=") != std::string::npos;
                tree.text("system/proc/" + number + "/comm", "program\n");
                tree.text("system/proc/" + number + "/cmdline",
                          isVariable ? "bwrap" : what + std::string(1, '\0') + "--x");
                tree.text("system/proc/" + number + "/environ", isVariable ? "A=b" + std::string(1, '\0') + what : "");
            } else if (word == "link") {  // path, target
                const std::size_t blank = rest.find(' ');
                tree.link("home/" + rest.substr(0, blank), rest.substr(blank + 1));
            } else if (word == "text") {  // path, contents
                const std::size_t blank = rest.find(' ');
                tree.text("home/" + rest.substr(0, blank), rest.substr(blank + 1));
            } else if (word == "old") {  // days, path beside the home
                const std::size_t blank = rest.find(' ');
                const std::string path = rest.substr(blank + 1);
                tree.file(path, 4096);
                age(path, std::stoll(rest) * day);
            } else if (!line.empty()) {
                tree.file("home/" + line, 4096);
            }
        }
    }

    /// Lines of "+" for what is ticked or "-", the path in the home, and the program in the second line of the row.
    [[nodiscard]] std::string scan() const {
        std::vector<std::string> lines;
        for (const JunkItem& item : JunkScanner::scan(junkPlaces(paths), applications, {}).items) {
            const bool isLeftover = item.kind == JunkKind::leftover;
            EXPECT_FALSE(isLeftover && item.isSafeForBulk);
            const std::string path = item.url.path().substr(tree.path().size() + 1);
            lines.push_back((item.isSafeForBulk ? "+ "
                             : isLeftover       ? "? "
                                                : "- ") +
                            (path.starts_with("home/") ? path.substr(5) : path) +
                            (isLeftover ? "" : " · " + item.origin.toStdString()));
        }
        std::sort(lines.begin(), lines.end(),
                  [](const std::string& a, const std::string& b) { return a.substr(2) < b.substr(2); });
        std::string text;
        for (const std::string& line : lines) {
            text += line + '\n';
        }
        return text;
    }

    std::shared_ptr<FakeApplications> applications = std::make_shared<FakeApplications>();
};

/// Paths of a list that is separated by blanks, each in a folder of its own in the cache folder.
std::vector<std::string> words(const std::string& list) {
    std::istringstream input(list);
    return {std::istream_iterator<std::string>(input), {}};
}

TEST_F(JunkHomes, WhatExistsOnlyOnceIsNotTicked) {
    const std::string signs =
        "a.odt sub/Informe.DOCX x.kra x.xopp x.blend x.fcstd x.aup3 x.ardour x.mscz x.kdenlive DSC_0001.NEF x.autosave "
        "autosave/a "
        "deep/Recovery/a drafts/sub/a unsaved/a .x.swp .backup id_ed25519 a.p12 secring.gpg my.kdbx wallet.dat "
        "credentials.json Inbox.mbox mbox .stfolder fc_recovery_file.xml box/cur/1+box/new/2+box/tmp/3 "
        "bare/HEAD+bare/objects/a+bare/refs/heads/main+bare/config";
    const std::string others =
        "odt a.odt.gz index.db places.sqlite a.png f_000123 recovery.js draft/a autosaver/a id_rsa.pub a.keys "
        "known_hosts "
        "mbox.idx swp a.swp.lz wallet.json credentials/a cur/1+new/2 HEAD+refs/a "
        "node_modules/x/template.docx lib/site-packages/docx/default.docx node_modules/m/recovery/a saves/1 a.ics "
        "x.sav";
    int number = 0;
    std::string expected;
    std::vector<std::string> names;
    for (const auto& [list, isSign] : {std::pair(signs, true), std::pair(others, false)}) {
        for (const std::string& files : words(list)) {
            const std::string item = ".cache/item" + std::to_string(100 + number++);
            std::istringstream each(files);
            for (std::string file; std::getline(each, file, '+');) {
                make(item + '/' + file);
            }
            make(item + "/ordinary");
            names.push_back((isSign ? "- " : "+ ") + item + " · " + item.substr(7));
            SCOPED_TRACE(files);
            expected += names.back() + '\n';
        }
    }
    make(R"(key .cache/kept/server.pem
            certificate .cache/pki1/ca.pem
            key .cache/tests/tests/server.key
            repository .cache/work
            clone .cache/yay/package
            .cache/uv/archive/docx/default.docx
            .cache/uv/archive/docx/.backup
            .cache/thesis.odt
            .cache/thesis.bin)");
    expected +=
        "- .cache/kept · kept\n+ .cache/pki1 · pki1\n+ .cache/tests · tests\n+ .cache/thesis.bin · bin\n"
        "- .cache/thesis.odt · odt\n+ .cache/uv · uv\n- .cache/work · work\n+ .cache/yay · yay\n";
    EXPECT_EQ(scan(), expected);
}

TEST_F(JunkHomes, WhatCannotBeReadIsNotTicked) {
    make(R"(.cache/plain/a
            certificate .cache/closed/ca.pem
            clone .cache/cloned
            .cache/unsearchable/b
            .cache/unsearchable/sub/a
            .cache/uv/b
            .cache/uv/sub/a)");
    fs::permissions(tree.path("home/.cache/closed/ca.pem"), fs::perms::none);
    fs::permissions(tree.path("home/.cache/cloned/.git/logs/HEAD"), fs::perms::none);
    for (const char* const folder : {"unsearchable", "uv"}) {
        fs::permissions(tree.path(std::string("home/.cache/") + folder + "/sub"), fs::perms::owner_read);
    }
    OrdinaryUser::own(tree.path());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree.path())) {
        OrdinaryUser::own(entry.path().string());
    }
    const OrdinaryUser user;
    EXPECT_EQ(scan(),
              "- .cache/cloned · cloned\n- .cache/closed · closed\n+ .cache/plain · plain\n"
              "- .cache/unsearchable · unsearchable\n+ .cache/uv · uv\n");
}

TEST_F(JunkHomes, WhatFailsIsNotTickedButWhatIsGoneIs) {
    FuseDisk disk(tree.path("home"));
    if (!disk.isMounted()) {
        GTEST_SKIP() << FuseDisk::whyNot;
    }
    make(".cache/failing/a\n .cache/failing/b\n .cache/changing/a\n .cache/changing/b");
    disk.failStatus(".cache/failing/a", EIO);
    disk.failStatus(".cache/changing/a", ENOENT);
    EXPECT_EQ(scan(), "+ .cache/changing · changing\n- .cache/failing · failing\n");
}

TEST_F(JunkHomes, EveryProgramMayRunWhereTheyCannotBeRead) {
    make("process 7 /usr/bin/editor");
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

TEST_F(JunkHomes, SecretsAndAPersonsDataAreNoLeftovers) {
    for (const char* const file :
         {"vaultapp/my.kdbx", "keyapp/id_rsa", "oldgame/saves/1", "pg/data/PG_VERSION", "cal/work.ics", "people/a.vcf",
          "shell/x_history", "models/m.gguf", "Vault/vaults/a", "w/wallets/a", "mailapp/Maildir/cur/1",
          "letters/brief.odt", "syncer/.sync_ab12.db", "oldfox/logins.json", "globe/myplaces.kml"}) {
        make(std::string(".local/share/removed") + file);
        make(std::string(".config/gone") + file);
    }
    make(R"(.config/Olvidado/settings.ini
            .local/share/Pintura/brushes/round.png
            .config/certapp/ca.pem
            .var/app/org.telegram.desktop/data/a
            .var/app/org.removed.Vault/data/my.kdbx
            .var/app/org.removed.Toy/cache/big/a)");
    EXPECT_EQ(scan(), "? .config/Olvidado\n? .config/certapp\n? .local/share/Pintura\n? .var/app/org.removed.Toy\n");
    // The folders in ~/Library keep their rules.
    make("Library/Application Support/Olvidada/my.kdbx\n Library/Caches/Editor/thesis.odt\n process 9 Editor");
    EXPECT_NE(scan().find("? Library/Application Support/Olvidada\n+ Library/Caches/Editor · Editor\n"),
              std::string::npos);
}

TEST_F(JunkHomes, ADeveloperAndToolsThatRun) {
    applications->installed.programs = {QStringLiteral("code"), QStringLiteral("slack")};
    make(R"(.npm/_cacache/content-v2/sha512/a
            .npm/_logs/1.log
            .gradle/caches/modules-2/a
            .gradle/gradle.properties
            .cargo/registry/cache/x/a.crate
            key .cargo/registry/src/x/a/tests/key.pem
            key .cargo/registry/src/x/a/src/key.pem
            .cargo/registry/index/a
            .cargo/bin/tool
            go/pkg/mod/cache/download/a
            go/pkg/mod/x@v1/a.go
            .m2/repository/org/a/1/a.jar
            .m2/repository/org/a/1/_remote.repositories
            .m2/repository/com/mine/a/1/a.jar
            .m2/repository/com/mine/a/1/_remote.repositories
            .m2/repository/com/mine/a/maven-metadata-local.xml
            .m2/repository/lib/a/1/a.jar
            .cache/JetBrains/IdeaIC2023.2/caches/a
            .cache/JetBrains/IdeaIC2023.2/LocalHistory/a
            .cache/JetBrains/PyCharm2023.2/index/a
            .cache/Google/AndroidStudio2023.1/caches/a
            .cache/Google/AndroidStudio2023.1/LocalHistory/a
            .cache/pypoetry/artifacts/a
            .cache/pypoetry/virtualenvs/a
            .cache/evolution/mail/a
            .cache/evolution/calendar/a
            .cache/huggingface/token
            .cache/pip/http/a
            .config/Code/CachedData/a
            .config/Code/Backups/a
            .config/Code/Service Worker/CacheStorage/a
            .config/Code/Service Worker/Database/a
            process 31 /usr/share/code/code
            process 32 org.gradle.launcher.daemon.bootstrap.GradleDaemon
            process 33 -Didea.paths.selector=IdeaIC2023.2
            process 34 /usr/bin/pip)");
    EXPECT_EQ(scan(), R"(+ .cache/Google/AndroidStudio2023.1/caches · AndroidStudio2023.1
- .cache/JetBrains/IdeaIC2023.2/caches · IdeaIC2023.2
+ .cache/JetBrains/PyCharm2023.2/index · PyCharm2023.2
- .cache/evolution/calendar · Evolution
- .cache/pip · pip
+ .cache/pypoetry/artifacts · Poetry
+ .cargo/registry/cache · Cargo
+ .cargo/registry/src · Cargo
- .config/Code/CachedData · Code
- .config/Code/Service Worker/CacheStorage · Code
- .gradle/caches · Gradle
+ .m2/repository/org · Maven
+ .npm/_cacache · npm
+ .npm/_logs/1.log · log
+ go/pkg/mod/cache · Go
)");
}

TEST_F(JunkHomes, FlatpaksSnapsElectronAndGames) {
    applications->installed.programs = {QStringLiteral("slack"), QStringLiteral("Microsoft Teams"),
                                        QStringLiteral("chromium")};
    applications->installed.programs.push_back(QStringLiteral("discord"));
    applications->installed.identifiers.insert("org.gimp.GIMP");
    applications->installed.identifiers.insert("com.spotify.Client");
    applications->installed.identifiers.insert("org.audacityteam.Audacity");
    make(R"(.var/app/org.gimp.GIMP/cache/gegl-0.4/a
            .var/app/org.gimp.GIMP/cache/nvim/a
            .var/app/org.gimp.GIMP/config/GIMP/a
            .var/app/com.spotify.Client/cache/spotify/a
            .var/app/com.spotify.Client/config/spotify/GPUCache/a
            .var/app/com.spotify.Client/config/spotify/Local Storage/a
            .var/app/org.audacityteam.Audacity/cache/audio/SessionData/new.aup3unsaved
            .var/app/org.gone.App/cache/x/a
            .var/app/org.gone.App/config/App/GPUCache/a
            snap/firefox/common/.cache/mozilla/a
            snap/firefox/common/.mozilla/profile/a
            .config/Slack/Cache/Cache_Data/a
            .config/Slack/Code Cache/a
            .config/Slack/Local Storage/a
            .config/Slack/Partitions/main/DawnCache/a
            .config/Microsoft/Teams/GPUCache/a
            .config/Microsoft/Teams/Service Worker/CacheStorage/a
            .config/discord/Cache/a
            .config/discord/Cookies
            link .config/discord/SingletonLock host-77
            .config/lonely-slack/Cache/a
            .config/chromium/Default/GPUCache/a
            .config/chromium/Profile 1/Code Cache/a
            .config/Gone App/Cache/a
            .config/Gone App/GPUCache/a
            .cache/Slack/a
            link .config/Slack/SingletonLock host-4711
            .local/share/Steam/steamapps/shadercache/10/a
            .local/share/Steam/steamapps/common/Game/a
            text .steam/steam.pid 77
            process 77 /usr/bin/steam
            process 78 FLATPAK_ID=org.gimp.GIMP
            process 79 SNAP_NAME=firefox
            old 29 system/var/tmp/young
            old 31 system/var/tmp/old
            old 31 system/var/tmp/audacity-me
            old 3 tmp/report.odt
            old 3 tmp/build.o)");
    tree.link("home/.config/teams-linked", tree.path("home/.config/Slack"));
    EXPECT_EQ(scan(), R"(+ .cache/Slack · Slack
? .config/Gone App
+ .config/Microsoft/Teams/GPUCache · Teams
+ .config/Microsoft/Teams/Service Worker/CacheStorage · Teams
+ .config/Slack/Cache · Slack
+ .config/Slack/Code Cache · Slack
+ .config/Slack/Partitions/main/DawnCache · Slack
- .config/discord/Cache · discord
- .local/share/Steam/steamapps/shadercache · Steam
+ .var/app/com.spotify.Client/cache/spotify · spotify
+ .var/app/com.spotify.Client/config/spotify/GPUCache · spotify
- .var/app/org.audacityteam.Audacity/cache/audio · Audacity
- .var/app/org.gimp.GIMP/cache/gegl-0.4 · GIMP
? .var/app/org.gone.App
- snap/firefox/common/.cache/mozilla · firefox
+ system/var/tmp/old · old
+ tmp/build.o · o
- tmp/report.odt · odt
)");
}

}  // namespace
