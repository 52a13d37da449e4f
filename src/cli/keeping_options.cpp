/*
 * Adds the options for resuming and saving a run, and ties them to the options they conflict with
 * or depend on. AddResumeOptions has to run first, since AddRunKeepingOptions looks up the options
 * it made, rewords their help and builds on them. Conflicts are set only against options already
 * registered at that moment.
 */
#include "cli/keeping_options.h"

namespace {

// An option that a batch of runs refuses, when the program has batches.
void SingleRunOnly(CLI::App& App, CLI::Option* Option)
{
    // Null when the program has no --seeds, and then nothing is excluded. In CLI11 an exclusion
    // works both ways, so stating it on one side is enough.
    if (CLI::Option* Seeds = App.get_option_no_throw("--seeds"))
        Seeds->excludes(Option);
}

}

void AddResumeOptions(TCommandLine& CommandLine, TKeepOptions& Options)
{
    CLI::App& App = CommandLine.App();
    CommandLine.AddPath("--resume", Options.ResumePath, "Go on from this checkpoint, with its settings and seed");
    CLI::Option* Resume = App.get_option("--resume");
    // A name not registered yet is passed over silently, so a program that adds --set after this
    // call would lose the conflict.
    for (const char* Other : {"--params", "--seed", "--set"})
        if (CLI::Option* Option = App.get_option_no_throw(Other))
            Resume->excludes(Option);
    CommandLine.AddPath(
        "--checkpoint", Options.CheckpointPath, "Write a checkpoint of the run to this file at every generation end");
    SingleRunOnly(App, Resume);
    SingleRunOnly(App, App.get_option("--checkpoint"));
}

void AddRunKeepingOptions(TCommandLine& CommandLine, TKeepOptions& Options)
{
    CLI::App& App = CommandLine.App();
    // Unlike get_option_no_throw, get_option throws on an unknown name, so a wrong order of calls
    // shows at once.
    App.get_option("--resume")
        ->description("Go on from this checkpoint, with its settings and seed; --generations counts the generations added");
    App.get_option("--checkpoint")
        ->description("Write a checkpoint of the run to this file at every generation end, after the last and when stopped");
    CommandLine.AddCount("--checkpoint-every", Options.CheckpointEvery,
        "Write the checkpoint only at generation numbers divisible by this, and at the end");
    CLI::Option* Every = App.get_option("--checkpoint-every");
    // AddCount lets 0 through, but no generation number can be divided by it, so PositiveNumber
    // refuses it here.
    Every->needs(App.get_option("--checkpoint"))->check(CLI::PositiveNumber);
    CommandLine.AddPath("--save-best", Options.BestNetworkPath,
        "After the last generation, save the network that earned the most in it, before breeding");
    CommandLine.AddPath("--export-onnx", Options.OnnxPath,
        "After the last generation, save the network that --save-best keeps as an ONNX model; after --resume with no "
        "generation, the checkpoint's best network");
    CommandLine.AddPath("--export-page", Options.PagePath,
        "After the last generation, save the network that --save-best keeps in a page of its own (one HTML file) that "
        "watches it offline; as --export-onnx after --resume");
    // The options from AddResumeOptions were barred from batches there; these are the ones added
    // since.
    SingleRunOnly(App, Every);
    SingleRunOnly(App, App.get_option("--save-best"));
    SingleRunOnly(App, App.get_option("--export-onnx"));
    SingleRunOnly(App, App.get_option("--export-page"));
}
