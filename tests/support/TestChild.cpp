// Started by the tests: does one thing, says "ready" on standard output, then waits for
// standard input to close (or for the test to kill it).
//   parlovox_test_child write STORE_FILE KEY_PATH NAME TEXT
//   parlovox_test_child lock LOCK_FILE

#include "platform/instance/file/FileInstanceLock.h"
#include "platform/store/sqlite/SqliteStore.h"

#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    using namespace parlovox::platform;
    if (argc == 6 && std::strcmp(argv[1], "write") == 0) {
        sqlite::SqliteStore store(QString::fromUtf8(argv[2]));
        store.Write(QString::fromUtf8(argv[3]), QString::fromUtf8(argv[4]),
                    QString::fromUtf8(argv[5]));
    } else if (argc == 3 && std::strcmp(argv[1], "lock") == 0) {
        static FileInstanceLock lock(QString::fromUtf8(argv[2]));
        if (lock.AnotherCopyRunning()) return 3;
    } else {
        return 2;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
