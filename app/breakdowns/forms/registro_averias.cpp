#include "app/breakdowns/forms/registro_averias.h"

#include <utility>

#include "app/catalogues/ventanas_catalogos.h"
#include "app/lists/entorno_programa.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"

namespace averias {

void RegistrarAverias(app::shell::TRegistroModulos& registro) {
  if (!registro.Modulo("breakdowns")) return;
  // The breakdown groups and services catalogues ("Grupos de Averías",
  // "Servicios" of the main window), run by the catalogue lists.
  using A = app::shell::TCatalogo;
  const std::pair<A, catalogos::TCatalogo> catalogos[] = {{A::GrupoAverias, catalogos::TCatalogo::GrupoAverias},
                                                          {A::Servicios, catalogos::TCatalogo::Servicios}};
  for (const auto& [accion, catalogo] : catalogos) {
    registro.Catalogo(accion, [catalogo](const app::shell::TEntornoModulos& e) {
      app::shell::Registro().AbrirVentana<catalogos::TAbrirCatalogoFirma>(catalogos::kAbrirCatalogo)(
          app::lists::ContextoPrograma(e.Programa), e.Programa.Bases, catalogo, e.Principal, 0);
      return true;
    });
  }
}

}  // namespace averias
