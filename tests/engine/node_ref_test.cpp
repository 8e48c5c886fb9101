// Weak node handles: what a delayed call-back holding one sees once its node is gone, and when a
// handle goes empty (removal, its scene leaving, freeing; never answering a later node).
#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;

namespace {

class Counter : public Node {
 public:
  int pokes = 0;
  void poke() { ++pokes; }
};

Counter* addCounter(Node* parent) {
  auto* c = intoPool(new Counter());
  parent->attach(c);
  return c;
}

}  // namespace

// The pattern game chains use: the chain runs on the layer and reaches its node through a
// handle. Removing the node mid-chain (it is freed at the end of that frame) leaves the later
// steps with nothing to touch; ASan checks that nothing does.
TEST_F(CoreTest, ADelayedCallBackHoldingAHandleDoesNothingOnceItsNodeIsRemoved) {
  Counter* kept = addCounter(layer);
  Counter* removed = addCounter(layer);
  int reached = 0;
  auto chainOn = [&](Counter* c, const std::string& name) {
    NodeRef<Counter> ref(c);
    layer->animate(inOrder(pauseFor(0.5f), callBack([ref, &reached] {
                             if (Counter* n = ref.get()) {
                               n->poke();
                               ++reached;
                             }
                           })));
    layer->tickOnce(name, 1.0f, [ref] {
      if (Counter* n = ref.get()) n->poke();
    });
  };
  chainOn(kept, "kept");
  chainOn(removed, "removed");
  frames(10);
  removed->detach();
  frames(80);
  EXPECT_EQ(kept->pokes, 2);
  EXPECT_EQ(reached, 1);
}

TEST_F(CoreTest, AHandleGoesEmptyOnRemovalAndNeverAnswersALaterNode) {
  Counter* node = addCounter(layer);
  NodeRef ref(node);  // NodeRef<Counter>
  NodeRef<Node> plain = ref;
  NodeRef<> made(Node::make());  // not attached yet: a node all the same
  EXPECT_EQ(ref.get(), node);
  EXPECT_EQ(plain.get(), static_cast<Node*>(node));
  EXPECT_TRUE(made);
  EXPECT_FALSE(NodeRef<Node>());
  EXPECT_FALSE(NodeRef<Node>(nullptr));

  // A child goes with its removed parent, at once, although the memory lives to the frame's end.
  Counter* child = addCounter(node);
  NodeRef childRef(child);
  node->detach();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(plain);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(childRef.get(), nullptr);

  // Never attached: empty once the pool frees it. Slots are reused by the nodes made next, and
  // none of them answers the old handles.
  frames(1);
  EXPECT_FALSE(made);
  std::vector<NodeRef<>> fresh;
  for (int i = 0; i < 8; ++i) fresh.emplace_back(addCounter(layer));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(made);
  for (const NodeRef<>& f : fresh) EXPECT_TRUE(f);
}

TEST_F(CoreTest, HandlesIntoALeavingSceneGoEmptyWhenItLeaves) {
  Counter* node = addCounter(layer);
  NodeRef ref(node);
  NodeRef layerRef(layer);
  auto* next = intoPool(new coretest::TraceLayer(&trace, "Next"));
  next->setUp();
  Runtime::instance()->switchTo(coretest::sceneWith(next), Transition::fade(0.3f));
  frames(1);
  EXPECT_TRUE(ref);  // the outgoing scene still runs during its transition
  frames(30);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(layerRef);
  EXPECT_EQ(Runtime::instance()->currentScene()->className(), "Next");
}
