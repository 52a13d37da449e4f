/*
 * Registers a path option that conflicts with --resume, which must already be registered to be
 * found by name.
 */
#include "cli/watch.h"

void AddWatchOption(TCommandLine& CommandLine, std::string& Path)
{
    CommandLine.AddPath("--watch", Path,
        "Fill every sweeper with this network (a --save-best file or a checkpoint's best) and run the field without breeding");
    CommandLine.App().get_option("--watch")->excludes("--resume");
}
