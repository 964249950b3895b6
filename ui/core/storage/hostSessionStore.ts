import type { CredentialNotice } from './credentialNotices';
import type { StoredSession } from './originSessionStore';
import { decodeSessionRecord, encodeSessionRecord } from './sessionRecord';

/** The Host's credential store, as the bridge client offers it. */
export interface SessionSecrets {
  read(): Promise<string | null>;
  write(value: string): Promise<void>;
  remove(): Promise<void>;
}

export interface HostSessionDeps {
  secrets: () => Promise<SessionSecrets>;
  /** The session an earlier version left in origin storage, and its removal. */
  legacy: { peek(): StoredSession | null; forget(): void };
  notify: (notice: CredentialNotice) => void;
}

const REFUSED = 'secret_store_refused';

function noticeFor(error: unknown): CredentialNotice {
  const code = typeof error === 'object' && error !== null ? (error as { code?: unknown }).code : undefined;
  return code === REFUSED ? 'refused' : 'unavailable';
}

/**
 * The session credential inside the Host: kept in the operating system's credential store, and
 * in memory for this run. The store is read once; every request after that reads memory. A store
 * that does not answer leaves the session in memory only (the user is told), never in origin
 * storage, which lies in the profile folder in the clear.
 */
export function createHostSessionStore(deps: HostSessionDeps) {
  let current: StoredSession | null = null;
  let loaded: Promise<void> | null = null;
  // The store's operations run one after another, in the order they were asked for: a sign-out
  // right after a sign-in must not see its removal overtaken by the write.
  let tail: Promise<unknown> = Promise.resolve();
  const serial = <T>(work: () => Promise<T>): Promise<T> => {
    const run = tail.then(work, work);
    tail = run.catch(() => undefined);
    return run;
  };

  async function load(): Promise<void> {
    const legacy = deps.legacy.peek();
    let secrets: SessionSecrets;
    let stored: string | null;
    try {
      secrets = await deps.secrets();
      stored = await secrets.read();
    } catch (error) {
      // Said now when there is something to lose: a session moved out of origin storage, or one
      // a locked store would not give. Otherwise the first session kept (the sign-in) says it.
      const notice = noticeFor(error);
      if (legacy || notice === 'refused') deps.notify(notice);
      // Moved out of the clear into memory: this run stays signed in, the next one will not.
      deps.legacy.forget();
      current = legacy;
      return;
    }
    const kept = stored === null ? null : decodeSessionRecord(stored);
    if (stored !== null && !kept) {
      deps.notify('unreadable');
      await secrets.remove().catch(() => undefined);
    }
    current = kept ?? legacy;
    if (!kept && legacy) await persist(secrets, legacy);
    // Also when the store already had a session: a crash between the move and this removal
    // left both, and the credential store's is the newer one.
    deps.legacy.forget();
  }

  async function persist(secrets: SessionSecrets, session: StoredSession): Promise<void> {
    try {
      await secrets.write(encodeSessionRecord(session));
    } catch (error) {
      deps.notify(noticeFor(error));
    }
  }

  const ready = (): Promise<void> => {
    loaded ??= serial(load);
    return loaded;
  };

  async function store(session: StoredSession): Promise<void> {
    current = session;
    await serial(async () => {
      let secrets: SessionSecrets;
      try {
        secrets = await deps.secrets();
      } catch (error) {
        deps.notify(noticeFor(error));
        return;
      }
      await persist(secrets, session);
    });
  }

  return {
    async getAccessToken(): Promise<string | null> {
      await ready();
      return current?.token ?? null;
    },
    async getExpiresAt(): Promise<number | null> {
      await ready();
      return current?.expiresAt ?? null;
    },
    async setAccessToken(token: string, expiresAt: number): Promise<void> {
      await ready();
      await store({ token, expiresAt: Math.round(expiresAt) });
    },
    async replaceAccessToken(expected: string, token: string, expiresAt: number): Promise<boolean> {
      await ready();
      if (current?.token !== expected) return false;
      await store({ token, expiresAt: Math.round(expiresAt) });
      return true;
    },
    /** Rejects when the store would not remove the session: the next start would be signed in. */
    async clear(): Promise<void> {
      await ready();
      current = null;
      deps.legacy.forget();
      await serial(async () => (await deps.secrets()).remove());
    },
  };
}

export type HostSessionStore = ReturnType<typeof createHostSessionStore>;
