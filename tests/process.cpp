#include "process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

TTemporaryDirectory::TTemporaryDirectory()
{
    std::string Template = (std::filesystem::temp_directory_path() / "minebots-test-XXXXXX").string();
    if (!mkdtemp(Template.data()))
        throw std::runtime_error("cannot make a temporary directory");
    FPath = Template;
}

TTemporaryDirectory::~TTemporaryDirectory()
{
    std::error_code Ignored;
    std::filesystem::remove_all(FPath, Ignored);
}

TProgramResult RunProgram(const std::vector<std::string>& Arguments, const std::filesystem::path& WorkingDirectory)
{
    const TTemporaryDirectory Capture;
    const std::string OutputPath = Capture / "stdout";
    const std::string ErrorsPath = Capture / "stderr";
    std::vector<char*> Argv;
    for (const std::string& Argument : Arguments)
        Argv.push_back(const_cast<char*>(Argument.c_str()));
    Argv.push_back(nullptr);

    const pid_t Child = fork();
    if (Child == 0) {
        if (!WorkingDirectory.empty() && chdir(WorkingDirectory.c_str()) != 0)
            _exit(126);
        dup2(open(OutputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
        dup2(open(ErrorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execv(Argv[0], Argv.data());
        _exit(127);
    }
    int Status = 0;
    waitpid(Child, &Status, 0);
    return {WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status), ReadFile(OutputPath), ReadFile(ErrorsPath)};
}

std::string ReadFile(const std::filesystem::path& Path)
{
    std::ifstream File(Path, std::ios::binary);
    std::ostringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

void WriteFile(const std::filesystem::path& Path, const std::string& Text)
{
    std::ofstream(Path, std::ios::binary) << Text;
}
