// What a network file's network makes of random inputs, by the network's own arithmetic:
// network_outputs NETWORK_FILE COUNT OUT writes COUNT rows of the inputs followed by the outputs,
// as the machine's doubles. Half the inputs lie in [-1, 1], as a sweeper's senses do, half in
// [-100, 100], where the sigmoids saturate.
#include <cstdio>
#include <fstream>
#include <string>

#include "core/neural/neural_net.h"
#include "io/checkpoint/network_file.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: network_outputs NETWORK_FILE COUNT OUT\n");
        return 2;
    }
    const TNetworkFile File = ReadNetworkFile(argv[1]);
    TRandom Random(1);
    TNeuralNet Network(File.Shape, Random);
    Network.LoadWeights(File.Weights);
    const int Count = std::stoi(argv[2]);
    std::ofstream Out(argv[3], std::ios::binary);
    TVector Inputs, Outputs;
    for (int Row = 0; Row < Count; ++Row) {
        const double Scale = Row % 2 == 0 ? 1 : 100;
        Inputs.Clear();
        for (int32_t k = 0; k < Network.InputCount; ++k)
            Inputs.Add(Scale * Random.RandomSigned());
        Network.Update(Inputs, Outputs);
        for (const TVector* Values : {&Inputs, &Outputs})
            Out.write(reinterpret_cast<const char*>(Values->Values().data()),
                static_cast<std::streamsize>(Values->Values().size() * sizeof(double)));
    }
    return Out.good() ? 0 : 1;
}
