/*
 * Declares the options of a batch with CLI11 and fills a TBatchRequest as they are parsed. Option
 * callbacks pass their text through Checked, so a value refused by a parser is reported under its
 * option's name. Links between options settle which may appear together, and a final callback
 * tests what depends on several of them. The options of a single listed run are added last,
 * because they exclude whatever the command line holds by then.
 */
#include "headless/batch_options.h"

#include "cli/command_line.h"
#include "io/experiments/batch_runner.h"
#include "io/experiments/shell_quote.h"
#include "minebots/errors.h"

namespace {

// The option's value read by Read, whose error becomes a usage error naming the option.
template <typename TRead> auto Checked(const std::string& Option, const std::string& Text, TRead Read)
{
    // Only minebots::Error is translated; any other exception passes through as it is.
    try {
        return Read(Text);
    } catch (const minebots::Error& Error) {
        throw CLI::ValidationError(Option, Error.what());
    }
}

}

// Decimal, as users write counts: "010" is ten, "0x10" is refused.
size_t ParseJobs(const std::string& Text)
{
    constexpr size_t MostJobs = 4096;
    const auto Jobs = ParseDecimal(Text, MostJobs);
    // The lower bound is tested here, so 0 gets the same message as text that is no number.
    if (!Jobs || *Jobs < 1)
        throw minebots::Error(
            "expects a whole number from 1 to " + std::to_string(MostJobs) + " in decimal digits, not \"" + Text + "\"");
    return static_cast<size_t>(*Jobs);
}

void AddBatchOptions(CLI::App& App, TBatchOptions& Options)
{
    // The callbacks and bound options below refer into Options, so it must stay in place until App
    // has parsed.
    TBatchRequest& Request = Options.Request;
    // Each --set takes one value, so that it does not swallow the arguments after it, and TakeAll
    // keeps the values of every repetition. They are appended in the order given.
    App.add_option_function<std::vector<std::string>>(
           "--set",
           [&Request](const std::vector<std::string>& Texts) {
               for (const std::string& Text : Texts)
                   Request.Overrides.push_back(Checked("--set", Text, minebots::SettingChange::Parse));
           },
           "Change a setting after the file is read; the value follows the file's rules (repeatable)")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    Options.Seeds
        = App.add_option_function<std::string>(
                 "--seeds", [&Request](const std::string& Text) { Request.Seeds = Checked("--seeds", Text, ParseSeedList); },
                 "Run a batch: one run for each seed and grid point, such as 1-10,20; at most a million runs")
              ->type_name("LIST");
    CLI::Option* Grid = App.add_option_function<std::vector<std::string>>(
                               "--grid",
                               [&Request](const std::vector<std::string>& Texts) {
                                   for (const std::string& Text : Texts) {
                                       minebots::GridAxis Axis = Checked("--grid", Text, ParseSettingGridAxis);
                                       // Keys are compared as ParseSettingGridAxis returns them. A
                                       // second axis of iNumMines is refused, not merged with the
                                       // first: "iNumMines=10,20" and "iNumMines=30" together are
                                       // an error.
                                       for (const minebots::GridAxis& Earlier : Request.Grid)
                                           if (Earlier.Key == Axis.Key)
                                               throw CLI::ValidationError("--grid", Axis.Key + " is given twice");
                                       Request.Grid.push_back(std::move(Axis));
                                   }
                               },
                               "Values of a setting for the batch to try, each with every seed (repeatable)")
                            ->type_name("KEY=V1,V2,...")
                            ->allow_extra_args(false)
                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // Set before parsing, because the callback of --jobs runs only when the option is given.
    Request.Jobs = UsableCores();
    CLI::Option* Jobs
        = App.add_option_function<std::string>(
                 "--jobs", [&Request](const std::string& Text) { Request.Jobs = Checked("--jobs", Text, ParseJobs); },
                 "Runs of the batch at once (default: the cores this process may use)")
              ->type_name("N");
    CLI::Option* Out = App.add_option("--out", Request.OutDir,
                              "Folder of the batch's files: made by it, or the folder of a batch to go on with")
                           ->type_name("DIR")
                           ->check(NonEmptyPath());
    CLI::Option* List = App.add_flag("--list-runs", Request.ListRuns,
        "Write DIR/manifest.json and print the batch as one shell command line a run, instead of running it");
    // Seeds and folder each require the other, so the options below that need --seeds need --out
    // through it.
    Options.Seeds->needs(Out);
    Out->needs(Options.Seeds);
    for (CLI::Option* Batch : {Grid, Jobs, List})
        Batch->needs(Options.Seeds);
    // The lookup gives null for an option this App lacks, which is then skipped. One added after
    // this call would not be excluded.
    for (const char* Single : {"--csv", "--agents", "--png-field", "--png-graph", "--record", "--seed"})
        if (CLI::Option* Option = App.get_option_no_throw(Single))
            Options.Seeds->excludes(Option);

    // Checked once every option is read, so that the limit is a usage error however it is reached.
    App.callback([&Request] {
        // The run count is a product: axes of 3 and 4 values with 10 seeds make 120 runs, so
        // neither option can be judged alone. The text is empty because the reader ignores it;
        // Checked serves here only to turn the error into a usage error.
        Checked("--grid", std::string(), [&](const std::string&) { CheckRunCount(Request.Grid, Request.Seeds.size()); });
        if (Request.ListRuns && HasControlCharacter(Request.OutDir.string()))
            throw CLI::ValidationError("--out", "a path with a control character cannot go into a line of --list-runs");
    });

    Options.Summarize
        = App.add_subcommand("summarize", "Build summary.csv, summary.png and ranking.csv of a batch's folder from its files");
    Options.Summarize->add_option("DIR", Options.SummarizeFolder, "The batch's folder (its --out)")
        ->required()
        ->check(NonEmptyPath());
    Options.Summarize->add_flag(
        "--partial", Options.SummarizePartial, "Summarize the generations that every run has reached, though not all are done");
}

void AddListedRunOptions(TCommandLine& CommandLine, TBatchOptions& Options)
{
    CLI::App& App = CommandLine.App();
    // Collected before --run-of and --run exist, so that --run-of excludes neither itself nor its
    // partner. Help and version stay usable beside it.
    const std::vector<CLI::Option*> Others = App.get_options(
        [](const CLI::Option* Option) { return Option->get_name() != "--help" && Option->get_name() != "--version"; });
    CommandLine.AddPath("--run-of", Options.RunOf, "Run one run of a batch's manifest, as a line of --list-runs does");
    CLI::Option* RunOf = App.get_option("--run-of");
    CLI::Option* Run = App.add_option("--run", Options.RunName, "The name of that run in the manifest")->type_name("NAME");
    // Neither works alone: the manifest holds many runs, and a name means nothing without its
    // manifest. Through this link, --run also cannot be combined with the options that --run-of
    // excludes.
    RunOf->needs(Run);
    Run->needs(RunOf);
    for (CLI::Option* Other : Others)
        RunOf->excludes(Other);
}
