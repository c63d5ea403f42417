// The start page: the list of competitions, with creating, renaming and deleting them.
import { type ReactNode, useCallback, useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import logo from "../../assets/logo.jpg";
import {
  createProject,
  deleteProject,
  listProjects,
  type Project,
  updateProject,
} from "../../data/projects";
import { useOnlyLatestRequest } from "../../hooks/useOnlyLatestRequest";
import { errorText } from "../../native/commands";
import { Button } from "../../widgets/Button";
import { CardGrid } from "../../widgets/CardGrid";
import { confirmBox, messageBox } from "../../widgets/dialogs";
import { EmptyView } from "../../widgets/EmptyView";
import { ClipTypeIcon, FilmIcon, PlusIcon } from "../../widgets/icons";
import { LoadingView } from "../../widgets/LoadingView";
import { PageFrame } from "../../widgets/PageFrame";
import { NameDialog } from "./NameDialog";
import { ProjectCard } from "./ProjectCard";
import { WelcomePanel } from "./WelcomePanel";
import "./projects.css";

export const countText = (count: number) =>
  `${count} ${count === 1 ? "competition" : "competitions"}`;

export const deleteQuestion = (name: string) =>
  `Are you sure you want to delete "${name}"? This action cannot be undone.`;

function reportFailure(label: string, message: string, error: unknown) {
  console.error(label, error);
  messageBox(message);
}

export default function ProjectsPage() {
  const navigate = useNavigate();
  const [projects, setProjects] = useState<Project[]>([]);
  const [loading, setLoading] = useState(true);
  // The error of the last list load, when it failed.
  const [loadError, setLoadError] = useState<string | null>(null);
  const [createOpen, setCreateOpen] = useState(false);
  const [newName, setNewName] = useState("");
  const [newDescription, setNewDescription] = useState("");
  const [editOpen, setEditOpen] = useState(false);
  const [edited, setEdited] = useState<Project | null>(null);
  const [editedName, setEditedName] = useState("");
  const [editedDescription, setEditedDescription] = useState("");
  // Only the newest list load may set the list.
  const listLoad = useOnlyLatestRequest();
  // One create, rename or delete at a time: a second press before the first has answered
  // is ignored, so nothing is stored twice.
  const busy = useRef(false);

  const load = useCallback(async () => {
    const isLatest = listLoad();
    setLoading(true);
    try {
      const rows = await listProjects();
      if (!isLatest()) return;
      setProjects(rows);
      setLoadError(null);
    } catch (error) {
      if (!isLatest()) return;
      reportFailure("Error loading competitions:", "Failed to load competitions.", error);
      setLoadError(errorText(error));
    } finally {
      if (isLatest()) setLoading(false);
    }
  }, [listLoad]);

  useEffect(() => {
    load();
  }, [load]);

  const once = async (action: () => Promise<void>) => {
    if (busy.current) return;
    busy.current = true;
    try {
      await action();
    } finally {
      busy.current = false;
    }
  };

  const openProject = (project: Project) => navigate(`/projects/${encodeURIComponent(project.id)}`);

  const openCreate = () => setCreateOpen(true);
  const closeCreate = () => {
    setCreateOpen(false);
    setNewName("");
    setNewDescription("");
  };
  const create = () =>
    once(async () => {
      const name = newName.trim();
      if (!name) return;
      try {
        // An empty description is stored as the empty text.
        await createProject(name, newDescription.trim());
      } catch (error) {
        reportFailure("Error creating competition:", "Failed to create competition.", error);
        return;
      }
      closeCreate();
      await load();
    });

  const openEdit = (project: Project) => {
    setEdited(project);
    setEditedName(project.name);
    setEditedDescription(project.description ?? "");
    setEditOpen(true);
  };
  const closeEdit = () => {
    setEditOpen(false);
    setEdited(null);
    setEditedName("");
    setEditedDescription("");
  };
  const save = () =>
    once(async () => {
      const name = editedName.trim();
      if (!edited || !name) return;
      try {
        await updateProject(edited.id, name, editedDescription.trim());
      } catch (error) {
        reportFailure(
          "Error updating competition name:",
          "Failed to update competition name.",
          error,
        );
        return;
      }
      closeEdit();
      await load();
    });

  const remove = (project: Project) =>
    once(async () => {
      try {
        if (!(await confirmBox(deleteQuestion(project.name)))) return;
        await deleteProject(project.id);
      } catch (error) {
        reportFailure("Error deleting competition:", "Failed to delete competition.", error);
      }
      // Also after a failure: the links may be gone already.
      await load();
    });

  let content: ReactNode;
  if (loading) {
    content = <LoadingView text="Loading competitions..." />;
  } else if (projects.length === 0 && loadError !== null) {
    content = (
      <EmptyView
        heading="Competitions could not be loaded"
        text={loadError}
        actionLabel="Try Again"
        onAction={load}
      />
    );
  } else if (projects.length === 0) {
    content = <WelcomePanel onCreate={openCreate} />;
  } else {
    content = (
      <>
        <div className="pp-list-head">
          <h2 className="pp-list-heading">Your Competitions</h2>
          <span className="pp-list-count">{countText(projects.length)}</span>
        </div>
        <CardGrid minColumnWidth={340} gap={24}>
          {projects.map((project) => (
            <ProjectCard
              key={project.id}
              project={project}
              onOpen={() => openProject(project)}
              onEdit={() => openEdit(project)}
              onDelete={() => remove(project)}
            />
          ))}
        </CardGrid>
      </>
    );
  }

  return (
    <div data-page="projects" style={{ display: "contents" }}>
      <PageFrame
        leading={<img className="pp-logo" src={logo} alt="Tivra Logo" />}
        title="Tivra"
        subtitle="Competition Analysis Platform"
        actions={
          <>
            <Button variant="secondary" icon={<FilmIcon />} onClick={() => navigate("/videos")}>
              Video Library
            </Button>
            <Button
              variant="secondary"
              icon={<ClipTypeIcon />}
              onClick={() => navigate("/clip-types")}
            >
              Clip Types
            </Button>
            <Button variant="secondary" onClick={() => navigate("/library")}>
              Library
            </Button>
            <Button icon={<PlusIcon />} onClick={openCreate}>
              New Competition
            </Button>
          </>
        }
      >
        {content}
      </PageFrame>
      <NameDialog
        isOpen={createOpen}
        title="Create New Competition"
        placeholder="e.g., Champions League 2024"
        confirmLabel="Create"
        value={newName}
        onChange={setNewName}
        description={newDescription}
        onDescriptionChange={setNewDescription}
        onConfirm={create}
        onClose={closeCreate}
      />
      <NameDialog
        isOpen={editOpen}
        title="Edit Competition Name"
        placeholder="Enter new name"
        confirmLabel="Save"
        value={editedName}
        onChange={setEditedName}
        description={editedDescription}
        onDescriptionChange={setEditedDescription}
        onConfirm={save}
        onClose={closeEdit}
      />
    </div>
  );
}
