// The project routines. They reach the database through openDatabase, so the first of them
// to run creates the tables.
import type { Database } from "./database";
import { newId } from "./ids";
import { openDatabase } from "./open";
import { isoTimestamp } from "./timestamps";

export interface Project {
  id: string;
  name: string;
  description: string | null;
  created_at: string;
}

export function projectRoutines(open: () => Promise<Database>) {
  return {
    async createProject(name: string, description = ""): Promise<Project> {
      const db = await open();
      const project: Project = { id: newId(), name, description, created_at: isoTimestamp() };
      await db.execute(
        "INSERT INTO projects (id, name, description, created_at) VALUES ($1, $2, $3, $4)",
        [project.id, project.name, description, project.created_at],
      );
      return project;
    },

    async listProjects(): Promise<Project[]> {
      const db = await open();
      return db.select<Project>("SELECT * FROM projects ORDER BY created_at DESC");
    },

    async updateProject(id: string, name: string, description?: string): Promise<void> {
      const db = await open();
      if (description === undefined) {
        await db.execute("UPDATE projects SET name = $1 WHERE id = $2", [name, id]);
      } else {
        await db.execute("UPDATE projects SET name = $1, description = $2 WHERE id = $3", [
          name,
          description,
          id,
        ]);
      }
    },

    // Removes the project's links to library videos, then the project. Its videos, their
    // clips and the project's playlists stay.
    async deleteProject(id: string): Promise<void> {
      const db = await open();
      await db.execute("DELETE FROM project_videos WHERE project_id = $1", [id]);
      await db.execute("DELETE FROM projects WHERE id = $1", [id]);
    },
  };
}

export const { createProject, listProjects, updateProject, deleteProject } =
  projectRoutines(openDatabase);
