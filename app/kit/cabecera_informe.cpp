/*
 * Fills a report's page header from the settings, with the logo and version line only when asked
 * for.
 */
#include "app/kit/cabecera_informe.h"

namespace kit {

platform::report::StandardPageData CabeceraInforme(const calc::CalcContext& ctx, const QImage& logo, bool version) {
  const app::shell::TConfig& config = ctx.Config();
  platform::report::StandardPageData d;
  d.holder = config.Titular;
  d.user = config.Usuario;
  if (version) d.program_version = app::shell::TEstadoPrograma::TituloInforme();
  d.logo = logo;
  d.show_logo = !logo.isNull();
  if (d.show_logo) {
    // Each side falls back separately: settings of 120 by 0 with a 300 by 80 picture give 120 by
    // 80.
    d.logo_width_px = config.W_Foto_Infor > 0 ? config.W_Foto_Infor : logo.width();
    d.logo_height_px = config.H_Foto_Infor > 0 ? config.H_Foto_Infor : logo.height();
  }
  return d;
}

}  // namespace kit
