export { buyersApi } from './buyers.api';
export { buyerKeys, useBuyerDetail, useInfiniteBuyers } from './buyers.queries';
export { BuyerDetailView } from './screens/BuyerDetailView';
export { BuyersListScreen } from './screens/BuyersListScreen';
