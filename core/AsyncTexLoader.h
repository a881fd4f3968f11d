#pragma once

class QTE_Document;
struct qte_texture_s;

// Catalogue textures become GL textures either at once on the calling thread or in the background, on
// one worker thread with a GL context of its own that shares lists with every view. The worker uploads
// the texture queued last first, one per pass, holding the GL lock (core/GLContextLock.h) for the pass,
// and waits for a texture to be queued while there is none. It pauses while
// the user has paused it (core/ThreadPauseFlags.h).
//
// Loading one texture: with the own-path flag, the image library loads its path; otherwise a document
// with a texture plug-in loads it through the plug-in; a document without one gives it the
// missing-texture image; without a document nothing is loaded and a message is printed. Whichever of
// the worker and a synchronous load claims a texture first loads it; the other leaves it alone.

// Empties the queue and starts the worker, which makes its context and keeps it current. Once per
// process, after the first view has made the shared context.
void AsyncTexLoader_Start();
// Tells the worker to stop, also while it is paused, waits for it and deletes its context. Entries
// still queued are dropped with their textures left queued. Does nothing when the worker is not running.
void AsyncTexLoader_Stop();

// Queues a texture that was never requested (load state 0), marking it queued; others are left alone.
// The document may be null for textures with the own-path flag.
void AsyncTexLoader_Enqueue(qte_texture_s* texture, QTE_Document* document);
// Drops the document's queued textures, so that the worker never loads one for a document that is
// gone; a load for it that is under way finishes before this returns. Called by the document's
// destructor.
void AsyncTexLoader_ForgetDocument(const QTE_Document* document);
// Loads the texture at once on the calling thread, whose GL context must be current, unless the worker
// or an earlier load has claimed it. Takes neither lock: callers that may overlap the worker's uploads
// hold the GL lock themselves.
void QTE_SynchLoadTexture(qte_texture_s* texture, QTE_Document* document);
