#include "headless/batch_summary.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "charts/summary_chart.h"
#include "cli/command_line.h"
#include "headless/batch_request.h"
#include "io/experiments/run_record.h"
#include "io/experiments/summary.h"
#include "io/files/input_file.h"
#include "io/files/whole_file.h"
#include "minebots/errors.h"
#include "pictures/offscreen_application.h"
#include "pictures/qt_picture.h"
#include "statistics/ranking.h"

namespace fs = std::filesystem;

namespace {

std::string NameList(const std::vector<std::string>& Names)
{
    std::string List;
    for (const std::string& Name : Names)
        List += (List.empty() ? "" : ", ") + Name;
    return List;
}

// The run file's statistics, when its record vouches for them: all of its rows, or with Partial the
// rows that the record vouches for. None while the run has none to give: no file or no record yet (it
// has not started, runs, or was killed before its first record), or with Partial a record of no
// generation. Raises an error for a file that cannot be read or that its record does not vouch for.
std::optional<minebots::RunHistory> ReadRun(
    const TBatchManifest& Manifest, const minebots::BatchRun& Run, const fs::path& Folder, bool Partial)
{
    const std::optional<std::string> Text = ReadInputFileIfPresent(Folder / RunFileName(Run), RunFileLimit);
    const std::optional<std::string> Record = ReadInputFileIfPresent(Folder / RunRecordName(Run), RunFileLimit);
    if (!Text || !Record)
        return std::nullopt;
    const std::optional<size_t> Vouched = VouchedRowsEnd(Manifest, Run, *Record, *Text);
    std::istringstream Csv(Partial && Vouched ? Text->substr(0, *Vouched) : *Text);
    minebots::RunHistory Statistics
        = ReadRunStatistics(Csv, Manifest.Generations, Partial ? TRowsWanted::AtMost : TRowsWanted::All);
    if (!Vouched)
        throw minebots::Error("not made from the manifest's settings, or changed since: its record " + RunRecordName(Run)
            + " does not match it");
    if (!Partial && *Vouched != Text->size())
        throw minebots::Error("it holds rows after those that its record " + RunRecordName(Run)
            + " vouches for: the run is running, or was killed since");
    if (Statistics.Best.empty())
        return std::nullopt;
    return Statistics;
}

// The runs that summarize takes: every run, or with Partial those that have a generation to give.
struct TSummarizedRuns {
    minebots::detail::BatchPlan Plan; // of those runs, and of the configurations that they belong to
    std::vector<minebots::RunHistory> Statistics;
    std::vector<std::string> LeftOut; // the runs that have no generation to give yet
};

// The runs of the batch that summarize takes, or none when a run cannot be taken: each such run is named.
std::optional<TSummarizedRuns> ReadRuns(const TBatchManifest& Manifest, const fs::path& Folder, bool Partial)
{
    TSummarizedRuns Runs{Manifest.Plan, {}, {}};
    std::vector<size_t> Taken;
    std::vector<std::string> Missing;
    for (size_t r = 0; r < Manifest.Plan.Runs.size(); ++r) {
        const minebots::BatchRun& Run = Manifest.Plan.Runs[r];
        try {
            std::optional<minebots::RunHistory> Statistics = ReadRun(Manifest, Run, Folder, Partial);
            if (Statistics) {
                Taken.push_back(r);
                Runs.Statistics.push_back(std::move(*Statistics));
            } else
                (Partial ? Runs.LeftOut : Missing).push_back(Run.Name);
        } catch (const minebots::Error& Error) {
            std::cerr << HeadlessProgramName << ": run " << Run.Name << ": " << (Folder / RunFileName(Run)).string() << ": " << Error.what()
                      << '\n';
            Missing.push_back(Run.Name);
        }
    }
    if (!Missing.empty()) {
        std::cerr << HeadlessProgramName << ": " << Folder.string() << ": " << Missing.size() << " of " << Manifest.Plan.Runs.size()
                  << " runs missing or incomplete, no summary written: " << NameList(Missing)
                  << (Partial ? "" : " (summarize --partial takes the generations that every run has reached)") << '\n';
        return std::nullopt;
    }
    Runs.Plan = Manifest.Plan.Only(Taken);
    return Runs;
}

// The generations that every run has reached; the runs cut back to them.
size_t CutToCommonGenerations(std::vector<minebots::RunHistory>& Runs)
{
    size_t Reached = Runs.empty() ? 0 : Runs.front().Best.size();
    for (const minebots::RunHistory& Run : Runs)
        Reached = std::min(Reached, Run.Best.size());
    for (minebots::RunHistory& Run : Runs) {
        Run.Best.resize(Reached);
        Run.Average.resize(Reached);
    }
    return Reached;
}

// Each configuration's runs by seed, with the best fitness of the last generation that all reached.
std::vector<TSeedValues> LastBestBySeed(const minebots::detail::BatchPlan& Plan, const std::vector<minebots::RunHistory>& Runs)
{
    std::vector<TSeedValues> BySeed(Plan.ConfigurationValues.size());
    for (size_t r = 0; r < Runs.size(); ++r)
        if (!Runs[r].Best.empty())
            BySeed[Plan.Runs[r].Configuration].emplace_back(Plan.Runs[r].Seed, Runs[r].Best.back());
    return BySeed;
}

}

int WriteBatchSummary(const TBatchManifest& Manifest, const fs::path& Folder, bool Partial)
{
    std::optional<TSummarizedRuns> Runs = ReadRuns(Manifest, Folder, Partial);
    if (!Runs)
        return ExitStatus::Failure;
    const size_t Reached = CutToCommonGenerations(Runs->Statistics);
    const auto Generations = static_cast<size_t>(Manifest.Generations);
    if (Reached == 0 && Generations > 0) {
        std::cerr << HeadlessProgramName << ": " << Folder.string() << ": no generation that every run has reached, no summary written\n";
        return ExitStatus::Failure;
    }
    if (Reached < Generations || !Runs->LeftOut.empty()) {
        std::cout << "Partial summary: generations 1 to " << Reached << " of " << Generations
                  << ", the generations that every run has reached";
        if (!Runs->LeftOut.empty())
            std::cout << "; " << Runs->LeftOut.size() << " of " << Manifest.Plan.Runs.size()
                      << " runs left out, which have no generation to give yet: " << NameList(Runs->LeftOut);
        std::cout << '\n';
    }

    const minebots::detail::BatchPlan& Plan = Runs->Plan;
    const std::vector<TConfigurationSummary> Summary = Summarize(Plan, Runs->Statistics);
    WriteWholeFile(Folder / "summary.csv", [&](std::ostream& Csv) { WriteSummaryCsv(Csv, Plan, Summary); });
    const bool Paired = Manifest.SameFields;
    const std::vector<TRank> Ranking = RankConfigurations(Summary, Paired ? LastBestBySeed(Plan, Runs->Statistics) : std::vector<TSeedValues>{});
    WriteWholeFile(Folder / "ranking.csv", [&](std::ostream& Csv) { WriteRankingCsv(Csv, Plan, Ranking, Reached, Paired); });
    {
        const TOffscreenApplication Application;
        WriteImagePng(RenderSummaryChart(Plan, Summary), Folder / "summary.png");
    }
    std::cout << RankingTable(Plan, Ranking, Reached, Paired);
    return std::cout.flush() ? ExitStatus::Success : ExitStatus::Failure;
}
