#pragma once

class TimedMarkerList {
public:
    void update();
};

extern TimedMarkerList gTimedMarkerList;
