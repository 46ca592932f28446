#pragma once
// A cipher over whole byte arrays: MaHoa enciphers, GiaiMa deciphers.
// A null pointer stands for a missing array, which the ciphers reject as an argument error.
#include "game/lib/store/Bytes.h"

namespace Bramble {

class IBaoMat {
public:
    virtual ~IBaoMat() = default;
    virtual Bytes MaHoa(const Bytes* plainBytes) = 0;
    virtual Bytes GiaiMa(const Bytes* cipherBytes) = 0;

    Bytes MaHoa(const Bytes& plainBytes) { return MaHoa(&plainBytes); }
    Bytes GiaiMa(const Bytes& cipherBytes) { return GiaiMa(&cipherBytes); }
};

}  // namespace Bramble
