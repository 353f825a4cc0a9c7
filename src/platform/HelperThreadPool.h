#pragma once
// Qt's shared thread pool in a helper process. Qt scales and converts a
// large picture on that pool and waits for the workers it hands the parts
// to; a worker that cannot start (its stack does not fit under the helper's
// memory limit) is waited for for ever, and a healthy picture reads as a
// hanging one. Every helper mode calls keepOneSmallQtWorker() before any
// decode.

namespace gw {

// Limits the pool to one worker with a small stack, starts it and keeps it
// for the life of the process: no thread is ever made while a picture is.
void keepOneSmallQtWorker();

}  // namespace gw
