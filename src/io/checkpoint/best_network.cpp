/*
 * Exports the best network of the last completed generation, as a JSON document or placed inside a
 * web page. GenerationBestOf supplies the record or raises the reason there is none; BestNetworkOf
 * adds the settings that shape and run the network, and ChampionPage embeds that document's text.
 */
#include "io/checkpoint/best_network.h"

#include "core/foundation/faults.h"
#include "io/checkpoint/json_file.h"
#include "io/checkpoint/settings_json.h"

const TGenerationBest& GenerationBestOf(const minebots::detail::World& World)
{
    const TController& Controller = World.Controller;
    if (Controller.GetLastBest())
        return *Controller.GetLastBest();
    if (Controller.GetGenerations() == 0)
        throw minebots::Error("the best network is taken once a generation has ended");
    // Reached when generations were counted but no best is held, so the message differs from that
    // of a new run.
    throw minebots::Error("the run goes on from a checkpoint that holds no \"best\" (a checkpoint of version 1), so it "
                         "has no best network until a generation ends");
}

nlohmann::ordered_json BestNetworkOf(const minebots::detail::World& World)
{
    const TGenerationBest& Best = GenerationBestOf(World);
    const TParams& Settings = World.Settings;
    return {
        {"format", BestNetworkFormat},
        {"version", BestNetworkVersion},
        {"program_version", MINEBOTS_VERSION},
        {"generation", World.Controller.GetGenerations()},
        {"sweeper", Best.Sweeper},
        {"fitness", Best.Fitness},
        {"settings",
            {
                {"iNumInputs", Settings.iNumInputs},
                {"iNumHidden", Settings.iNumHidden},
                {"iNeuronsPerHiddenLayer", Settings.iNeuronsPerHiddenLayer},
                {"iNumOutputs", Settings.iNumOutputs},
                {"dActivationResponse", Settings.dActivationResponse},
                {"dBias", Settings.dBias},
            }},
        {"weights", Best.Weights.Values()},
    };
}

std::string ChampionPage(const minebots::detail::World& World, std::string_view Page)
{
    const size_t Slot = Page.find(ChampionPageSlot);
    if (Slot == std::string_view::npos)
        throw minebots::Error("the page built into this program has no place for the champion");
    // The page reads every setting as the text of a link's query.
    nlohmann::ordered_json Changes = nlohmann::ordered_json::object();
    // A named object, because items() refers to it throughout the loop.
    const nlohmann::ordered_json Settings = SettingsJson(World.Settings);
    for (const auto& [Key, Value] : Settings.items())
        Changes[Key] = Value.dump();
    // The seed goes as text because a JavaScript number cannot hold every whole number above 2^53.
    // The network is a string inside the JSON, not a nested object.
    const nlohmann::ordered_json Champion
        = {{"seed", std::to_string(World.Seed)}, {"changes", Changes}, {"network", JsonText(BestNetworkOf(World))}};
    // No "</script>" can end the element early: JSON has "<" only in strings, where "\u003c" says the same.
    std::string Data;
    for (const char Character : Champion.dump())
        Data += Character == '<' ? std::string_view("\\u003c") : std::string_view(&Character, 1);
    // The slot's closing tag starts 46 characters in, so the data lands between the two tags and
    // both stay in the page.
    const size_t Content = Slot + ChampionPageSlot.find("</script>");
    return std::string(Page.substr(0, Content)).append(Data).append(Page.substr(Content));
}
