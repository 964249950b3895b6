import { useForm } from 'react-hook-form';
import { useTranslation } from 'react-i18next';
import { Button, Input } from '../../components';
import { BrandMark } from '../../layout/BrandMark';
import { useLoginMutation } from '../authMutations';
import { isAppleSignInEnabled } from '../providers';
import { useAppleAuth, useGoogleAuth } from '../providers/useProviderAuth';
import { validateLogin, type LoginValues } from '../signInRules';
import { AppleLogo, GoogleLogo, OrDivider, ProviderButton, rulesResolver, showServiceErrors, TextLink, useFieldErrorText } from './parts';

const resolver = rulesResolver<LoginValues>(validateLogin);

export function LoginScreen() {
  const { t } = useTranslation();
  const errorText = useFieldErrorText();
  const { register, handleSubmit, setError, formState } = useForm<LoginValues>({
    mode: 'onTouched',
    defaultValues: { email: '', password: '' },
    resolver,
  });
  const login = useLoginMutation((text, fields) => showServiceErrors(setError, ['email', 'password'], 'password', text, fields));
  const google = useGoogleAuth();
  const apple = useAppleAuth();

  const submit = handleSubmit((v) => login.mutate({ email: v.email.trim(), password: v.password }));

  return (
    <div className="flex flex-col gap-6">
      <div className="flex flex-col items-start gap-4">
        <BrandMark size={56} withWordmark={false} />
        <div className="flex flex-col gap-2">
          <h1 className="text-[28px] font-bold leading-tight text-ink">{t('auth.login.title')}</h1>
          <p className="text-base text-ink-secondary">{t('auth.login.subtitle')}</p>
        </div>
      </div>

      <div className="flex flex-col gap-3">
        {isAppleSignInEnabled() && (
          <ProviderButton label={t('auth.login.continueWithApple')} logo={<AppleLogo />} busy={apple.isPending} onPress={() => void apple.signIn()} />
        )}
        <ProviderButton label={t('auth.login.continueWithGoogle')} logo={<GoogleLogo />} busy={google.isPending} onPress={() => void google.signIn()} />
      </div>

      <OrDivider />

      <form noValidate onSubmit={(e) => void submit(e)} className="flex flex-col gap-4">
        <Input
          {...register('email')}
          icon="mail"
          type="email"
          inputMode="email"
          autoComplete="username"
          autoCapitalize="none"
          autoCorrect="off"
          spellCheck={false}
          placeholder={t('auth.login.emailPlaceholder')}
          aria-label={t('auth.register.emailLabel')}
          error={errorText(formState.errors.email)}
        />
        <Input
          {...register('password')}
          icon="lock"
          type="password"
          togglePassword
          autoComplete="current-password"
          placeholder={t('auth.login.passwordPlaceholder')}
          aria-label={t('auth.login.passwordPlaceholder')}
          error={errorText(formState.errors.password)}
        />
        <div className="flex justify-end text-sm">
          <TextLink to="/forgot-password">{t('auth.login.forgotPassword')}</TextLink>
        </div>
        <Button type="submit" label={t('auth.login.submit')} loading={login.isPending} />
      </form>

      <p className="text-center text-sm text-ink-secondary">
        {t('auth.login.noAccount')} <TextLink to="/register">{t('auth.login.createAccount')}</TextLink>
      </p>
    </div>
  );
}
