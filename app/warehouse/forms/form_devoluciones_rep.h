// TFormDevolucionesRep, "Devoluciones de Repuestos": the returns to the
// supplier (page 93). Returns are recorded from the entries screen's
// "Devoluciones"; here Eliminar opens the return editor to delete the
// current one (its stock goes back), Imprimir the report dialog, Filtrar
// the saved filter (by default the pending returns), "Pasar Datos al
// Histórico" the move dialog and Histórico the returns history. No dialog
// filters the list; the list, count and total are read again after each.
#pragma once

#include <string>
#include <vector>

#include "app/warehouse/filtro_devoluciones.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_lista_devoluciones.h"
#include "app/warehouse/historico_devoluciones.h"

namespace warehouse {

// The 21 columns of the returns and of their history.
std::vector<TColumnaLista> ColumnasDevoluciones();

// The criteria dialog rows of a returns selection (the state when asked).
std::vector<TCriterioAlmacen> CriteriosDevoluciones(TCriteriosDevoluciones& c, bool con_estado);
// The same without the state and with the scope `RgInforme` ("Registro
// Seleccionado" 0, "Todos los Registros" 1, none -1).
std::vector<TCriterioAlmacen> CriteriosConAlcance(TCriteriosDevoluciones& c, int* alcance);

// The returns' filter, saved under "DevolucionesRep".
struct TTipoDevoluciones {
  using TFiltro = TCriteriosDevoluciones;
  static constexpr const char* kTabla = "DevolucionesRep";
  static constexpr const char* kDialogoFiltro = "TFormFiltroDevolucionesRep";
  static constexpr const char* kTituloFiltro = "Filtro Devoluciones de Repuestos";
  static TFiltro Leer(const QString& ini) { return LeerFiltroDevoluciones(ini, kSeccionDevoluciones); }
  static void Guardar(const QString& ini, const TFiltro& f) { GuardarFiltroDevoluciones(ini, kSeccionDevoluciones, f); }
  static std::string Condicion(const TFiltro& f) { return CondicionDevoluciones(f); }
  static bool HayFiltro(const TFiltro& f) { return HayFiltroDevoluciones(f); }
  static TFiltro Vacio() { return {}; }
  static std::vector<TCriterioAlmacen> Criterios(TFiltro& f) { return CriteriosDevoluciones(f, true); }
  static void Elegido(TFiltro&) {}
};

class TFormDevolucionesRep : public TFormDevolucionesDe<TTipoDevoluciones> {
  Q_OBJECT

 public:
  explicit TFormDevolucionesRep(const calc::CalcContext& ctx, QWidget* owner = nullptr, TMostrarInforme mostrar = {});

  void Eliminar() override;
  void Imprimir() override;
  void PasarHistorico() override;
  void Historico() override;
};

}  // namespace warehouse
