import type { Project } from "../../data/projects";
import { Card } from "../../widgets/Card";
import { DateText } from "../../widgets/DateText";
import { IconButton } from "../../widgets/IconButton";
import { BinIcon, CalendarIcon, HouseIcon, PencilIcon, PlayIcon } from "../../widgets/icons";

export interface ProjectCardProps {
  project: Project;
  onOpen: () => void;
  onEdit: () => void;
  onDelete: () => void;
}

// One competition. Only the name and the footer open it; the rest of the card is inert.
export function ProjectCard({ project, onOpen, onEdit, onDelete }: ProjectCardProps) {
  return (
    <Card hoverable className="pp-card" data-testid="project-card">
      <div className="pp-card-top">
        <div className="pp-badge">
          <HouseIcon size={24} />
        </div>
        <div className="pp-card-titles">
          <button type="button" className="pp-card-name" onClick={onOpen}>
            {project.name}
          </button>
          <div className="pp-card-id">ID: {project.id.slice(0, 8)}...</div>
        </div>
        <div className="pp-card-tools">
          <IconButton tone="edit" label="Edit competition name" onClick={onEdit}>
            <PencilIcon size={16} />
          </IconButton>
          <IconButton tone="delete" label="Delete competition" onClick={onDelete}>
            <BinIcon size={16} />
          </IconButton>
        </div>
      </div>
      <button type="button" className="pp-card-footer" onClick={onOpen}>
        <span className="pp-chip pp-chip--date">
          <CalendarIcon size={12} />
          <DateText value={project.created_at} />
        </span>
        <span className="pp-chip pp-chip--open">
          <PlayIcon size={12} />
          Click to open
        </span>
      </button>
    </Card>
  );
}
