#include "io/files/process_setup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <initializer_list>

namespace {

bool OutputWasClosed = false;

}

void SetUpProcessForFiles()
{
    signal(SIGXFSZ, SIG_IGN);
    for (const int Stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(Stream, F_GETFD) >= 0)
            continue;
        OutputWasClosed = OutputWasClosed || Stream == STDOUT_FILENO;
        // The lowest free number is the stream's own: the streams below it are open.
        const int Opened = open("/dev/null", Stream == STDERR_FILENO ? O_WRONLY : O_RDONLY);
        if (Opened >= 0 && Opened != Stream)
            close(Opened);
    }
}

bool StandardOutputWasClosed()
{
    return OutputWasClosed;
}
