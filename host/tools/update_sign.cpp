// Makes an update-signing key pair and signs update packages in the format the Host verifies.
//   update_sign keygen SECRET_KEY_FILE PUBLIC_KEY_FILE   prints the public key as the Host takes it
//   update_sign sign SECRET_KEY_FILE PACKAGE             prints the package's signature (base64)
// The secret key file is written readable by its owner only; keep it out of the repository.
#include "UpdateSigning.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

bool readFile(const char* path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return bool(in) || in.eof();
}

int usage()
{
    std::cerr << "usage: update_sign keygen SECRET_KEY_FILE PUBLIC_KEY_FILE\n"
                 "       update_sign sign SECRET_KEY_FILE PACKAGE\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return usage();
    const std::string command = argv[1];
    if (command == "keygen") {
        const UpdateSigningKey key = generateUpdateSigningKey();
        const mode_t old = umask(077);
        std::ofstream secret(argv[2], std::ios::trunc);
        secret << serializeSigningKey(key);
        umask(old);
        std::ofstream pub(argv[3], std::ios::trunc);
        pub << publicKeyFile(key);
        if (!secret || !pub) {
            std::cerr << "update_sign: cannot write the key files\n";
            return 1;
        }
        std::cout << configuredPublicKey(key) << "\n";
        return 0;
    }
    if (command == "sign") {
        std::string secretText, package;
        UpdateSigningKey key;
        if (!readFile(argv[2], secretText) || !parseSigningKey(secretText, key)) {
            std::cerr << "update_sign: cannot read a secret key from " << argv[2] << "\n";
            return 1;
        }
        if (!readFile(argv[3], package)) {
            std::cerr << "update_sign: cannot read " << argv[3] << "\n";
            return 1;
        }
        std::cout << signUpdatePackage(key, package) << "\n";
        return 0;
    }
    return usage();
}
