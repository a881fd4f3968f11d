/*
 * Checks QTE_TextureQueue. Enqueue marks a texture QTE_TEXTURE_QUEUED and refuses one that is
 * already queued or already claimed by QTE_ClaimTexture. TakeLast hands entries back newest first,
 * together with the document given to Enqueue. Clear empties the queue but leaves the textures
 * marked as queued.
 */
#include "core/TextureQueue.h"

#include "core/TextureImageAccess.h"

#include <gtest/gtest.h>

TEST(TextureQueue, TextureQueuedTwiceIsAddedOnce)
{
    QTE_TextureQueue queue;
    qte_texture_s texture{};
    EXPECT_TRUE(queue.Enqueue(&texture, nullptr));
    EXPECT_EQ(texture.loadState, QTE_TEXTURE_QUEUED);
    EXPECT_FALSE(queue.Enqueue(&texture, nullptr));
    EXPECT_EQ(queue.Size(), 1u);
}

TEST(TextureQueue, LoadedTextureIsNotQueued)
{
    QTE_TextureQueue queue;
    qte_texture_s texture{};
    // A claimed texture is refused by Enqueue, and a second claim of it fails.
    ASSERT_TRUE(QTE_ClaimTexture(&texture));
    EXPECT_FALSE(queue.Enqueue(&texture, nullptr));
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_FALSE(QTE_ClaimTexture(&texture)) << "a texture is claimed once";
}

TEST(TextureQueue, EntriesAreTakenLastFirstWithTheirDocuments)
{
    QTE_TextureQueue queue;
    qte_texture_s a{}, b{}, c{};
    // The document is just another address, made from texture b. The test only compares it with
    // what TakeLast returns.
    auto* document = reinterpret_cast<QTE_Document*>(&b);
    queue.Enqueue(&a, nullptr);
    queue.Enqueue(&b, document);
    queue.Enqueue(&c, nullptr);

    texture_que_s entry{};
    ASSERT_TRUE(queue.TakeLast(&entry));
    EXPECT_EQ(entry.texture, &c);
    ASSERT_TRUE(queue.TakeLast(&entry));
    EXPECT_EQ(entry.texture, &b);
    EXPECT_EQ(entry.document, document);
    ASSERT_TRUE(queue.TakeLast(&entry));
    EXPECT_EQ(entry.texture, &a);
    EXPECT_FALSE(queue.TakeLast(&entry));
}

TEST(TextureQueue, ClearedEntriesLeaveTexturesQueued)
{
    QTE_TextureQueue queue;
    qte_texture_s texture{};
    queue.Enqueue(&texture, nullptr);
    queue.Clear();
    EXPECT_EQ(queue.Size(), 0u);
    // Emptying the queue does not return its textures to their earlier load state.
    EXPECT_EQ(QTE_TextureLoadState(&texture), QTE_TEXTURE_QUEUED);
}
