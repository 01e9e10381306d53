#pragma once

// The object kinds of a reverse engineering, in the order of every per-kind
// list; ObjectFinish is a request only.
enum ObjectType {
    ObjectTable = 0,
    ObjectView = 1,
    ObjectProcedure = 2,
    ObjectFunction = 3,
    ObjectSequence = 4,
    ObjectTrigger = 5,
    ObjectDomain = 6,
    ObjectFinish = 7
};
