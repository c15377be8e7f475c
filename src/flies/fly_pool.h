#pragma once
// The pool of flying objects and effects.
class FlyPool {
public:
    void reset();
};

extern FlyPool gFlyPool;
