/*
 * Gives the program two ways into the equipment windows: an action that opens TFormDatosEpi and a
 * notice that opens TFormCaducaEpi. Both go through MostrarVentanaEpi, which swaps the page code
 * in the shared program state, runs the window modally, restores the code and refreshes the
 * notices. TFormDatosEpi also receives callbacks that read the current person and reach the
 * personnel windows through the registry.
 */
#include "app/ppe/forms/registro_epi.h"

#include "app/catalogues/lista_personal.h"
#include "app/catalogues/ventanas_catalogos.h"
#include "app/lists/entorno_programa.h"
#include "app/ppe/forms/form_caduca_epi.h"
#include "app/ppe/forms/form_datos_epi.h"
#include "app/shell/programa.h"
#include "app/shell/registro_modulos.h"

namespace ppe {
namespace {

using app::shell::TEntornoModulos;

// The person current in the personnel list (0: none).
int PersonaActual(const TEntornoModulos& e) {
  // A missing, closed or empty table gives 0, so CODIGO is read only when there is a record to
  // read it from.
  engine::TEngineTable* personas = e.Programa.Bases.BuscarTabla("TblConductores");
  if (personas == nullptr || !personas->Active() || personas->IsEmpty()) return 0;
  return personas->FieldByName("CODIGO").AsInteger();
}

// Shows a window of the module modally under its page code, the previous
// code put back afterwards, then checks the notices again.
template <class TVentana>
bool MostrarVentanaEpi(const TEntornoModulos& e, std::uint8_t pagina) {
  app::shell::TEstadoPrograma& estado = e.Programa.Estado;
  const auto antes = estado.PantallaActual;
  estado.PantallaActual = pagina;
  {
    // The block destroys the window before the page code goes back. The callbacks below hold e and
    // ventana by reference, so they are valid only while ShowModal runs inside it.
    TVentana ventana(app::lists::ContextoPrograma(e.Programa), estado.RutaConfigIni(), e.Principal);
    // Decided at compile time, so TFormCaducaEpi needs none of the members set here.
    if constexpr (std::is_same_v<TVentana, TFormDatosEpi>) {
      ventana.RefrescarAvisos = e.RefrescarAvisos;
      ventana.PersonaInicial = [&e] { return PersonaActual(e); };
      ventana.AbrirPersonal = [&e, &ventana](int persona) {
        const auto* abrir = app::shell::Registro().BuscarVentana<catalogos::TFormConductoresFirma>(
            catalogos::kFormConductores);
        if (abrir == nullptr) return false;
        if (engine::TEngineTable* personas = e.Programa.Bases.BuscarTabla("TblConductores");
            personas != nullptr && personas->Active()) {
          personas->Locate("CODIGO", persona);
        }
        return (*abrir)(app::lists::ContextoPrograma(e.Programa), e.Programa.Bases, &ventana, e.RefrescarAvisos);
      };
      ventana.AbrirFiltroPersonal = [&e, &ventana] {
        // The lookup only tests that the filter window is registered; the pointer found is not
        // called.
        if (app::shell::Registro().BuscarVentana<catalogos::TFormFiltroConductoresFirma>(
                catalogos::kFormFiltroConductores) == nullptr) {
          return false;
        }
        catalogos::TFiltroConductores filtro(app::lists::ContextoPrograma(e.Programa));
        catalogos::AbrirFiltroConductores(filtro, &ventana);
        // A dialog that was not accepted leaves the shared criteria and the saved keys as they
        // were.
        if (!e.Programa.Estado.DialogoAceptado) return false;
        // Shared with the personnel screen: its state and its saved keys.
        e.Programa.Estado.CriteriosPersonal = filtro.Criterios();
        catalogos::GuardarCriteriosPersonal(e.Programa.Estado.RutaConfigIni(), filtro.Criterios());
        return true;
      };
    }
    ventana.ShowModal();
  }
  estado.PantallaActual = antes;
  if (e.RefrescarAvisos) e.RefrescarAvisos();
  return true;
}

}  // namespace

void RegistrarEpi(app::shell::TRegistroModulos& registro) {
  if (!registro.Modulo("ppe")) return;
  registro.Accion("AccionAsignacionEpi",
                  [](const TEntornoModulos& e) { return MostrarVentanaEpi<TFormDatosEpi>(e, kPaginaEpi); });
  registro.Aviso(app::shell::TAccionAviso::CaducaEpi,
                 [](const TEntornoModulos& e) { return MostrarVentanaEpi<TFormCaducaEpi>(e, kPaginaCaducaEpi); });
}

}  // namespace ppe
