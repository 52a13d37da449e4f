#pragma once

#include <filesystem>
#include <string>

#include "io/files/descriptor.h"

// A batch's folder, held by one batch at a time: an exclusive lock on DIR/.lock, taken in one step
// and kept for the batch's life, so that two batches started at once into one folder never both pass
// the check of what it holds, and no second command goes on with a batch that is running. The lines
// of --list-runs share the lock instead: they run side by side, but never beside a batch.
class TBatchFolder {
public:
    // Makes the folder, or takes one that is empty or holds a batch. Raises minebots::Error for a folder
    // that holds anything else, and for one that another batch holds.
    explicit TBatchFolder(std::filesystem::path Folder);
    // The folder of a batch's manifest, shared by the runs of its lines. Raises minebots::Error while a
    // batch holds it.
    static TBatchFolder Shared(std::filesystem::path Folder);

    const std::filesystem::path& Path() const { return FPath; }
    // Whether a batch has been here before: its manifest is there.
    bool HoldsABatch() const { return FHoldsABatch; }
    // Makes runs/ and checkpoints/, and removes the temporary files that a killed batch left.
    void Prepare() const;

private:
    TBatchFolder() = default;
    // Takes the lock on Name's .lock, exclusive or shared, or raises minebots::Error.
    void Lock(const std::string& Name, int How);

    std::filesystem::path FPath;
    TUniqueFd FLock;
    bool FHoldsABatch = false;
};
