// The module windows behind the main window's actions, as the GarventoMU
// executable wires them in: the catalogue and personnel lists, the driver
// document notices, the vehicles page with its filter, the warehouse page
// and the minimum-stock list.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/calc/caducidad_personal.h"
#include "app/catalogues/catalogos.h"
#include "app/shell/ventanas_modulos.h"
#include "app/vehicles/forms/form_catalogo_vehi_aperturas.h"

class QWidget;

namespace app::shell {
class TPrograma;
}

namespace app::shell::programa {

// The list behind a catalogue action; none for the tables whose windows
// are not built in yet.
std::optional<catalogos::TCatalogo> CatalogoDeAccion(TCatalogo catalogo);
// The vehicle catalogue list behind a catalogue action (brands, models,
// locations, types, owners, service companies); none for the others.
std::optional<vehicles::forms::TListaVehi> ListaVehiDeAccion(TCatalogo catalogo);
// The driver document of a notice action; none for the other notices.
std::optional<calc::TDocumentoPersonal> DocumentoDeAviso(TAccionAviso aviso);

class TVentanasPrograma : public IVentanasModulos {
 public:
  // `owner`: the main window, parent of the modal lists; `refrescar_avisos`
  // checks the main window's notices again (the minimum-stock list calls it
  // while it is open).
  TVentanasPrograma(TPrograma& programa, QWidget* owner, std::function<void()> refrescar_avisos);
  ~TVentanasPrograma() override;

  IPaginaModulo* Pagina(std::uint8_t modulo) override;
  bool AbrirCatalogo(TCatalogo catalogo) override;
  bool MostrarAviso(TAccionAviso aviso) override;
  // After an accepted person the protective-equipment notices are computed
  // again (the main window then checks its notices).
  bool AbrirPersonal() override;
  bool EditarVehiculo(int modo) override;
  // The vehicle filter (the vehicles page follows an accepted one).
  bool Filtrar(TAccionFiltro filtro) override;

 private:
  class TPaginaAlmacen;
  class TPaginaVehiculos;
  class TPaginaMantto;

  TPrograma& programa_;
  QWidget* owner_;
  std::function<void()> refrescar_avisos_;
  calc::CalcContext ctx_;
  std::unique_ptr<TPaginaAlmacen> almacen_;
  std::unique_ptr<TPaginaVehiculos> vehiculos_;
  std::unique_ptr<TPaginaMantto> mantto_;
  std::unique_ptr<TPaginaMantto> intervalos_;
};

}  // namespace app::shell::programa
