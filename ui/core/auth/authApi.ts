// The service's authentication endpoints. Loaded with the screens that call them, never at start.
import * as z from 'zod/mini';
import { apiGet, apiPost } from '../api';
import { organizerSchema, sessionPayloadSchema, userSchema, type SessionPayload } from './sessionSchema';

export type OAuthProvider = 'google' | 'apple';

/** What a provider sign-in sends; absent optional fields are left out of the body. */
export interface OAuthBody {
  id_token: string;
  name?: string;
  locale: string;
  timezone?: string;
  apple_authorization_code?: string;
}

export const meSchema = z.object({ user: userSchema, organizer: z.nullable(organizerSchema) });
export type Me = z.infer<typeof meSchema>;

export const identitySchema = z.looseObject({ is_password_set: z.boolean() });
export type Identity = z.infer<typeof identitySchema>;

const tokenRefreshSchema = z.looseObject({ access_token: z.string().check(z.minLength(1)), expires_in: z.number() });

export interface DeletionRequestBody {
  reason?: string;
  password?: string;
}

const session = async (answer: Promise<unknown>): Promise<SessionPayload> => sessionPayloadSchema.parse(await answer);

export const authApi = {
  login: (body: { email: string; password: string }) => session(apiPost('/auth/login', body)),
  register: (body: { name: string; email: string; password: string }) => session(apiPost('/auth/register', body)),
  oauth: (provider: OAuthProvider, body: OAuthBody) => session(apiPost(`/auth/oauth/${provider}`, body)),
  me: async (): Promise<Me> => meSchema.parse(await apiGet('/auth/me')),
  identity: async (): Promise<Identity> => identitySchema.parse(await apiGet('/auth/identity')),
  refresh: async () => tokenRefreshSchema.parse(await apiPost('/auth/refresh', {})),
  logout: async (): Promise<void> => {
    await apiPost('/auth/logout', {});
  },
  forgotPassword: async (email: string): Promise<void> => {
    await apiPost('/auth/forgot-password', { email });
  },
  deleteAccountRequest: async (body: DeletionRequestBody): Promise<void> => {
    await apiPost('/auth/account/delete-request', body);
  },
  deleteAccountCancel: async (): Promise<void> => {
    await apiPost('/auth/account/delete-cancel', {});
  },
};
