import type { SubscriptionMatrix } from './notifications.api';

export type ChannelFlag = 'push_enabled' | 'email_enabled' | 'telegram_enabled' | 'in_app_enabled';

export const CHANNELS: readonly { key: string; flag: ChannelFlag }[] = [
  { key: 'push', flag: 'push_enabled' },
  { key: 'email', flag: 'email_enabled' },
  { key: 'telegram', flag: 'telegram_enabled' },
  { key: 'in_app', flag: 'in_app_enabled' },
];

/** A copy with the kind's flag set in every group that lists the kind. */
export function withFlag(matrix: SubscriptionMatrix, eventType: string, flag: ChannelFlag, value: boolean): SubscriptionMatrix {
  return {
    ...matrix,
    groups: matrix.groups.map((g) => ({
      ...g,
      items: g.items.map((i) => (i.event_type === eventType ? { ...i, [flag]: value } : i)),
    })),
  };
}

export interface SaverDeps {
  /** The matrix the switches show (the cache). */
  read: () => SubscriptionMatrix | undefined;
  write: (matrix: SubscriptionMatrix) => void;
  send: (matrix: SubscriptionMatrix) => Promise<SubscriptionMatrix>;
  /** A save failed and no newer change waits: put the saved state back and say so. */
  failed: (error: unknown) => void;
  onSavingChange?: (saving: boolean) => void;
  delayMs?: number;
}

/**
 * Saves the switches shortly after the last change, one request at a time. Each change bumps a
 * version; an answer is taken into the cache only when no change was made after its request
 * left, so a slow answer never turns back a switch the organizer flipped meanwhile. A change
 * made while a request runs is sent when that request ends. Leaving the screen sends a change
 * still waiting for its timer instead of dropping it.
 */
export class SubscriptionSaver {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private version = 0;
  private running = false;
  private again = false;

  constructor(private readonly deps: SaverDeps) {}

  change(eventType: string, flag: ChannelFlag, value: boolean): void {
    const matrix = this.deps.read();
    if (!matrix) return;
    this.deps.write(withFlag(matrix, eventType, flag, value));
    this.version += 1;
    if (this.timer) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.timer = null;
      this.save();
    }, this.deps.delayMs ?? 400);
  }

  /** Sends a waiting change now (the screen is being left). */
  flush(): void {
    if (!this.timer) return;
    clearTimeout(this.timer);
    this.timer = null;
    this.save();
  }

  private save(): void {
    if (this.running) {
      this.again = true;
      return;
    }
    const matrix = this.deps.read();
    if (!matrix) return;
    const sentVersion = this.version;
    this.running = true;
    this.deps.onSavingChange?.(true);
    this.deps
      .send(matrix)
      .then(
        (answer) => {
          if (this.version === sentVersion && !this.timer) this.deps.write(answer);
        },
        (error: unknown) => {
          if (this.version === sentVersion && !this.timer) this.deps.failed(error);
        },
      )
      .finally(() => {
        this.running = false;
        if (this.again) {
          this.again = false;
          this.save();
        } else {
          this.deps.onSavingChange?.(false);
        }
      });
  }
}
