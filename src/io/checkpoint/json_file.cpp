/*
 * Parses JSON under a memory budget and writes JSON that the same limits let it read again.
 * ReadJsonFile loads the text and ParseJsonText feeds it to TBudgetedBuilder, which charges values
 * and names as the parser meets them and stops the parse when the limit is passed. Parser
 * exceptions and refusals leave as one-line minebots::Error messages. WriteJsonFile takes its text
 * from JsonText and checks the length before WriteWholeFile touches the disk.
 */
#include "io/checkpoint/json_file.h"

#include <cmath>
#include <new>
#include <optional>
#include <vector>

#include "core/foundation/faults.h"
#include "io/files/file_error.h"
#include "io/files/input_file.h"
#include "io/files/whole_file.h"

namespace {

using TJson = nlohmann::ordered_json;

// Builds the document as nlohmann's own parser does, counting what it takes as it goes.
class TBudgetedBuilder {
public:
    TBudgetedBuilder(TJson& Root, const TJsonBudget& Budget) : FRoot(Root), FBuilder(Root), FBudget(Budget) {}

    bool null() { return Scalar(FBuilder.null()); }
    bool boolean(bool Value) { return Scalar(FBuilder.boolean(Value)); }
    bool number_integer(TJson::number_integer_t Value) { return Scalar(FBuilder.number_integer(Value)); }
    bool number_unsigned(TJson::number_unsigned_t Value) { return Scalar(FBuilder.number_unsigned(Value)); }
    bool number_float(TJson::number_float_t Value, const TJson::string_t& Text) { return Scalar(FBuilder.number_float(Value, Text)); }
    // Charged before the builder stores it, so an oversized string is refused without being copied
    // into the document. Scalar adds one unit more: 40 characters take 3 + 2 + 1 = 6.
    bool string(TJson::string_t& Value) { return Take(3 + Value.size() / 16) && Scalar(FBuilder.string(Value)); }
    bool binary(TJson::binary_t& Value) { return Scalar(FBuilder.binary(Value)); }
    bool start_object(size_t Size)
    {
        FMembers.push_back(0);
        return Take(4) && FBuilder.start_object(Size);
    }
    bool key(TJson::string_t& Name)
    {
        // Counted by name as it is read, so a repeated name counts again. The count is that of the
        // innermost open object, and the 257th name is refused before the builder looks it up.
        if (++FMembers.back() > MostObjectMembers) {
            FRefusal = "an object has more than " + std::to_string(MostObjectMembers) + " members";
            return false;
        }
        return Take(3 + Name.size() / 16) && FBuilder.key(Name);
    }
    bool end_object()
    {
        // Popped before Ended runs, so that Ended sees the depth of the parent: 1 when a member of
        // the root closes, 0 when the root itself does.
        FMembers.pop_back();
        return FBuilder.end_object() && Ended();
    }
    bool start_array(size_t Size)
    {
        ++FDepth;
        return Take(4) && FBuilder.start_array(Size);
    }
    bool end_array()
    {
        --FDepth;
        return FBuilder.end_array() && Ended();
    }
    template <class TException> bool parse_error(size_t Byte, const std::string& Token, const TException& Error)
    {
        return FBuilder.parse_error(Byte, Token, Error);
    }

    // Why the document was refused, when it was for its size.
    const std::optional<std::string>& Refusal() const { return FRefusal; }

private:
    // Objects and arrays both count, so a value directly inside the root is met at depth 1.
    size_t Depth() const { return FMembers.size() + FDepth; }

    bool Take(uint64_t Units)
    {
        FTaken += Units;
        if (FTaken <= FLimit)
            return true;
        // Units of 16 bytes become MiB: the bare allowance of 1048576 units reads as 16 MiB.
        FRefusal = "too large: it would take more than " + std::to_string(FLimit * 16 >> 20)
            + " MiB in memory, more than its own settings make room for";
        return false;
    }

    // The argument was built before this call, so the value already stands in the root when Ended
    // asks the budget about it.
    bool Scalar(bool Built) { return Built && Take(1) && Ended(); }

    // A member of the root is whole: the budget may grow by what it says.
    bool Ended()
    {
        // The limit is set anew, not added to, so the budget function must return its whole figure
        // each time. If it answers 5000, the limit is 1048576 + 5000 units, however often it is
        // asked.
        if (Depth() == 1 && FBudget)
            FLimit = JsonAllowance + FBudget(FRoot);
        return true;
    }

    TJson& FRoot;
    nlohmann::detail::json_sax_dom_parser<TJson> FBuilder;
    const TJsonBudget& FBudget;
    std::vector<size_t> FMembers; // of each object open, innermost last
    size_t FDepth = 0;            // of the arrays open
    uint64_t FTaken = 0;
    uint64_t FLimit = JsonAllowance;
    std::optional<std::string> FRefusal;
};

// The first number in Value that JSON cannot hold, and in Path the way to it, as "genomes[3].weights[5]";
// the way is only made for the number found, so that a whole checkpoint is walked without a copy.
std::optional<double> NonFiniteNumber(const TJson& Value, std::string& Path)
{
    // Integers are always finite, so only floating-point values need the test.
    if (Value.is_number_float() && !std::isfinite(Value.get<double>()))
        return Value.get<double>();
    if (Value.is_array())
        for (size_t i = 0; i < Value.size(); ++i)
            if (const std::optional<double> Found = NonFiniteNumber(Value[i], Path)) {
                Path.insert(0, '[' + std::to_string(i) + ']');
                return Found;
            }
    if (Value.is_object())
        for (const auto& [Key, Member] : Value.items())
            if (const std::optional<double> Found = NonFiniteNumber(Member, Path)) {
                Path.insert(0, Path.empty() || Path.front() == '[' ? Key : Key + '.');
                return Found;
            }
    return std::nullopt;
}

}

TJson ParseJsonText(std::string_view Text, const TJsonBudget& Budget)
{
    if (Text.empty())
        throw minebots::Error("the file is empty");
    try {
        TJson Document;
        TBudgetedBuilder Builder(Document, Budget);
        // A syntax error throws out of the builder's parse_error, so a false result comes from a
        // refusal by the budget or by the member count.
        if (!TJson::sax_parse(Text, &Builder))
            throw minebots::Error(Builder.Refusal().value_or("not JSON"));
        return Document;
    } catch (const TJson::parse_error& Error) {
        // The parser stands one past the last byte when the text stopped in the middle.
        if (Error.byte > Text.size())
            throw minebots::Error("the file is truncated: it ends in the middle of the JSON text");
        throw minebots::Error("not JSON: a syntax error at byte " + std::to_string(Error.byte));
    } catch (const TJson::out_of_range&) {
        throw minebots::Error("it holds a number beyond the range of a double, not a finite number");
    } catch (const std::bad_alloc&) {
        throw minebots::Error("too large to read in the memory this program may take");
    }
}

TJson ReadJsonFile(const std::filesystem::path& Path, uint64_t Limit, const TJsonBudget& Budget)
{
    // Outside the try, so an error in reading the file passes unchanged and only parse errors get
    // the path put in front.
    const std::string Text = ReadInputFile(Path, Limit);
    try {
        return ParseJsonText(Text, Budget);
    } catch (const minebots::Error& Error) {
        throw minebots::Error(Path.string() + ": " + Error.what());
    }
}

std::string JsonText(const TJson& Document)
{
    std::string Path;
    if (const std::optional<double> Found = NonFiniteNumber(Document, Path))
        throw minebots::Error("the run's state cannot be kept: " + (Path.empty() ? "the document" : Path) + " is "
            + (std::isnan(*Found) ? "nan" : "inf") + ", which a JSON file cannot hold");
    // The indent of 1 puts each element on a line of its own; those line breaks and spaces count
    // towards the limit in WriteJsonFile.
    return Document.dump(1) + '\n';
}

void WriteJsonFile(const std::filesystem::path& Path, const TJson& Document, uint64_t Limit)
{
    std::string Text;
    try {
        Text = JsonText(Document);
    } catch (const minebots::Error& Error) {
        RaiseWriteError(Path, Error.what());
    }
    // The length is known only once the text is made. Refusing here, before WriteWholeFile, leaves
    // the file already at Path as it was.
    if (Text.size() > Limit)
        RaiseWriteError(Path, "it would be larger than the " + std::to_string(Limit >> 20) + " MiB such a file may have to be read again");
    WriteWholeFile(Path, Text);
}
