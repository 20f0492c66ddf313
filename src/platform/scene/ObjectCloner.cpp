/*
 * Copies an object subtree by passing each component's fields through JSON and back. One walk
 * lists the source objects, a second pass creates their copies, a third fills in the components,
 * and a last loop resolves references by the positions found in the first walk. Activation is
 * suspended meanwhile, so creating the copies does not activate them.
 */
#include "platform/scene/ObjectCloner.h"

#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/serialize/JsonFields.h"

namespace platform {
using nlohmann::json;

GameObject& ObjectCloner::clone(const GameObject& original, GameObject& parent) {
    Scene& scene = original.scene();
    std::vector<const GameObject*> sources;
    // Children are pushed in reverse so they pop in sibling order, after their parent. The list is
    // complete before anything is created, so copying into a parent inside the original does not
    // copy the copies.
    std::vector<const GameObject*> stack{&original};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        sources.push_back(o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    }
    std::map<const GameObject*, std::size_t> index;
    for (std::size_t i = 0; i < sources.size(); ++i) index[sources[i]] = i;
    std::vector<GameObject*> outside;

    // A reference is written as null, as {"#": i} for source i, or as {"&": k} for entry k of
    // outside. With sources A, A/B and A/C, a reference to C becomes {"#": 2}.
    auto encode = [&](GameObject* target) -> json {
        if (!target) return nullptr;
        if (auto it = index.find(target); it != index.end()) return json{{"#", it->second}};
        outside.push_back(target);
        return json{{"&", outside.size() - 1}};
    };

    scene.suspendActivation();
    std::vector<GameObject*> copies(sources.size(), nullptr);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const GameObject* src = sources[i];
        // Parents precede their children in sources, so the parent's copy already exists here.
        GameObject* copyParent = i == 0 ? &parent : copies[index.at(src->parent())];
        GameObject& c = scene.createObject(src->name(), copyParent, src->rectTransform() != nullptr);
        c.setTag(src->tag());
        c.activeSelf_ = src->activeSelf();
        copies[i] = &c;
    }

    std::vector<FileProblem> problems;
    std::vector<PendingRef> refs;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const GameObject* src = sources[i];
        GameObject& dst = *copies[i];
        for (const auto& comp : src->components()) {
            Component* target = nullptr;
            std::unique_ptr<Component> made;
            // The copy already has a transform, so the fields are read into it instead of
            // attaching a second one.
            if (comp.get() == &src->transform()) {
                target = &dst.transform();
            } else {
                made = ComponentRegistry::global().make(comp->typeName());
                if (!made) {
                    Log::Error("Cannot copy component " + std::string(comp->typeName()) + " of " + src->path() +
                               ": not registered");
                    continue;
                }
                target = made.get();
            }
            JsonFieldWriter writer(encode);
            comp->visitFields(writer);
            const json fields = writer.result();
            DataReader copy({}, problems);
            copy.setObject(dst.name());
            JsonFieldReader reader(fields, std::string(target->typeName()), copy,
                                   FieldReadRules{.assets = &scene.engine().assets()}, &refs);
            target->visitFields(reader);
            target->setEnabled(comp->enabled());
            if (made) dst.attachComponent(std::move(made));
        }
    }
    // Resolved after the component loop, so a reference may point to an object later in the list.
    for (PendingRef& r : refs) {
        GameObject* t = nullptr;
        if (r.value.contains("#"))
            t = copies.at(r.value["#"].get<std::size_t>());
        else if (r.value.contains("&"))
            t = outside.at(r.value["&"].get<std::size_t>());
        if (t) r.slot->assign(t);
    }
    for (const FileProblem& p : problems) Log::Error("Copying " + original.path() + ": " + p.toString());
    // The Scene activates the copy once the caller has placed it.
    if (scene.suspended_ > 0) --scene.suspended_;
    return *copies[0];
}

}  // namespace platform
