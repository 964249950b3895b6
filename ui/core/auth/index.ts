export { useAuthStore, type AuthState, type SessionStatus } from './authStore';
export { AuthGate, SessionRoutes } from './AuthGate';
export { gateRedirect, routeAreaOf, type RouteArea } from './gate';
export { prepareStartRoute } from './startRoute';
export { asOrganizer, asUser, type Organizer, type SessionPayload, type User } from './session';
