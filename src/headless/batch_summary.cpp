/*
 * Builds a batch's summary, ranking and chart from the run files in its folder. ReadRuns loads all
 * the runs or none, accepting rows only as far as the run's record vouches for them. The runs are
 * then cut to a common length, so that configurations are compared over the same generations, and
 * summarized; the ranking is computed from that summary. Nothing is written until all runs have
 * been read and share at least one generation, unless the manifest asks for none.
 */
#include "headless/batch_summary.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "charts/summary_chart.h"
#include "core/foundation/errors.h"
#include "core/foundation/exit_status.h"
#include "io/experiments/run_record.h"
#include "io/experiments/summary.h"
#include "io/files/input_file.h"
#include "io/files/whole_file.h"
#include "pictures/offscreen_application.h"
#include "pictures/png_file.h"
#include "statistics/ranking.h"

namespace fs = std::filesystem;

namespace {

const char* const ProgramName = "minebots-headless";

std::string NameList(const std::vector<std::string>& Names)
{
    std::string List;
    for (const std::string& Name : Names)
        List += (List.empty() ? "" : ", ") + Name;
    return List;
}

// The run file's statistics, when its record vouches for them: all of its rows, or with Partial the
// rows that the record vouches for.
TRunStatistics ReadRun(
    const TBatchManifest& Manifest, const TBatchRun& Run, const fs::path& Folder, const std::string& Text, bool Partial)
{
    // VouchedRowsEnd gives the position in Text where the rows covered by the record end. An
    // absent record and one that does not match both leave Vouched at 0.
    const std::optional<std::string> Record = ReadInputFileIfPresent(Folder / RunRecordName(Run), RunFileLimit);
    size_t Vouched = 0; // none: the header's length at least when the record matches
    if (Record)
        Vouched = VouchedRowsEnd(Manifest, Run, *Record, Text).value_or(0);
    // With Partial, rows after the vouched ones are cut off before parsing. If nothing is vouched
    // for, the whole text is parsed all the same, so that an error in its rows is reported ahead
    // of the record's.
    std::istringstream Csv(Partial && Vouched > 0 ? Text.substr(0, Vouched) : Text);
    TRunStatistics Statistics = ReadRunStatistics(Csv, Manifest.Generations, Partial ? TRowsWanted::AtMost : TRowsWanted::All);
    // Without Partial the record must reach the last byte. For a text of 5000 bytes vouched for up
    // to 4200, Partial takes the first 4200 and a full summary refuses the run.
    if (Vouched == 0 || (!Partial && Vouched != Text.size()))
        throw TMinebotsError("not made from the manifest's settings by its line of --list-runs: "
            + (Record ? "its record " + RunRecordName(Run) + " does not match it" : "it has no record " + RunRecordName(Run)));
    return Statistics;
}

// Every run's statistics, or none when a run is missing or cannot be read: each such run is named.
std::optional<std::vector<TRunStatistics>> ReadRuns(const TBatchManifest& Manifest, const fs::path& Folder, bool Partial)
{
    // Statistics are stored in the plan's order without the run's name, so a gap would shift those
    // after it. That is why a single missing run gives no result at all.
    std::vector<TRunStatistics> Runs;
    std::vector<std::string> Missing;
    for (const TBatchRun& Run : Manifest.Plan.Runs) {
        const fs::path Path = Folder / RunFileName(Run);
        try {
            const std::optional<std::string> Text = ReadInputFileIfPresent(Path, RunFileLimit);
            if (!Text) {
                Missing.push_back(Run.Name);
                continue;
            }
            Runs.push_back(ReadRun(Manifest, Run, Folder, *Text, Partial));
        } catch (const TMinebotsError& Error) {
            // Reading continues after an error, so that one call names all the runs at fault.
            std::cerr << ProgramName << ": run " << Run.Name << ": " << Path.string() << ": " << Error.what() << '\n';
            Missing.push_back(Run.Name);
        }
    }
    if (Missing.empty())
        return Runs;
    std::cerr << ProgramName << ": " << Folder.string() << ": " << Missing.size() << " of " << Manifest.Plan.Runs.size()
              << " runs missing or incomplete, no summary written: " << NameList(Missing)
              << (Partial ? "" : " (summarize --partial takes the generations that every run has reached)") << '\n';
    return std::nullopt;
}

// The generations that every run has reached; the runs cut back to them.
size_t CutToCommonGenerations(std::vector<TRunStatistics>& Runs)
{
    // Runs of 100, 80 and 95 generations are all cut to 80; no runs at all give 0. Best sets the
    // length for both lists, so Average must be as long: resize would pad a shorter one instead of
    // cutting it.
    size_t Reached = Runs.empty() ? 0 : Runs.front().Best.size();
    for (const TRunStatistics& Run : Runs)
        Reached = std::min(Reached, Run.Best.size());
    for (TRunStatistics& Run : Runs) {
        Run.Best.resize(Reached);
        Run.Average.resize(Reached);
    }
    return Reached;
}

}

int WriteBatchSummary(const TBatchManifest& Manifest, const fs::path& Folder, bool Partial)
{
    std::optional<std::vector<TRunStatistics>> Runs = ReadRuns(Manifest, Folder, Partial);
    if (!Runs)
        return ExitStatus::Failure;
    // For runs that are all whole the cut changes nothing, and Reached equals the manifest's
    // generations.
    const size_t Reached = CutToCommonGenerations(*Runs);
    const auto Generations = static_cast<size_t>(Manifest.Generations);
    // A manifest of 0 generations is let through, since reaching none is then complete.
    if (Reached == 0 && Generations > 0) {
        std::cerr << ProgramName << ": " << Folder.string() << ": no generation that every run has reached, no summary written\n";
        return ExitStatus::Failure;
    }
    // This goes to standard output ahead of the ranking, so whoever keeps that output also sees
    // how far it reaches.
    if (Reached < Generations)
        std::cout << "Partial summary: generations 1 to " << Reached << " of " << Generations
                  << ", the generations that every run has reached\n";

    const std::vector<TConfigurationSummary> Summary = Summarize(Manifest.Plan, *Runs);
    WriteWholeFile(Folder / "summary.csv", [&](std::ostream& Csv) { WriteSummaryCsv(Csv, Manifest.Plan, Summary); });
    const std::vector<TRank> Ranking = RankConfigurations(Summary);
    // Reached goes along with the ranking, here and in the table below, because it may be less
    // than the manifest's generations.
    WriteWholeFile(Folder / "ranking.csv", [&](std::ostream& Csv) { WriteRankingCsv(Csv, Manifest.Plan, Ranking, Reached); });
    {
        // The block keeps the application alive while the chart is drawn and written, and ends it
        // before the table is printed.
        const TOffscreenApplication Application;
        WritePngFile(RenderSummaryChart(Manifest.Plan, Summary), Folder / "summary.png");
    }
    std::cout << RankingTable(Manifest.Plan, Ranking, Reached);
    // The flush shows whether the table got out. On a failure here the three files are already
    // written and stay.
    return std::cout.flush() ? ExitStatus::Success : ExitStatus::Failure;
}
