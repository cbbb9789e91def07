// A reference-counted object interface: what a value of type "interface pointer" points at.
#pragma once

namespace plat {

class RefCounted {
public:
    virtual unsigned long addRef() = 0;
    virtual unsigned long release() = 0;

protected:
    ~RefCounted() = default;
};

}  // namespace plat
