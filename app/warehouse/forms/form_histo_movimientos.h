// The issues history (TFormHistoSalidaRep, "Histórico Salida de Repuestos",
// page 85 while open) and the entries history (TFormHistoEntradaRep,
// "Histórico Entrada de Repuestos", page 84 while open), modal over their
// screens. Each applies its saved filter on show; "Eliminar Registro
// Seleccionado" deletes the current row and "Eliminar Todos los Registros"
// exactly the rows listed (both under the delete right). Nothing comes
// back from these histories.
#pragma once

#include <functional>

#include "app/warehouse/filtro_devoluciones.h"
#include "app/warehouse/filtros_listas.h"
#include "app/warehouse/forms/filtro_guardado.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_lista_almacen.h"
#include "app/warehouse/forms/imprimir_informes.h"
#include "app/warehouse/historico_movimientos.h"
#include "platform/spreadsheet/spreadsheet.h"

namespace warehouse {

// The columns of the issues and the entries lists; their histories leave
// out what they do not keep (the issues' brand and model, the entries'
// delivery note and family).
std::vector<TColumnaLista> ColumnasSalidas(bool historia);
std::vector<TColumnaLista> ColumnasEntradas(bool historia);

std::vector<TCriterioAlmacen> CriteriosSalidas(TFiltroSalidas& f, bool excluyentes = false);
std::vector<TCriterioAlmacen> CriteriosEntradas(TCriteriosEntradas& c, bool con_albaran = true);

class TFormHistoMovimientos : public TFormListaAlmacen {
  Q_OBJECT

 public:
  TFormHistoMovimientos(const calc::CalcContext& ctx, TDefinicionLista definicion, const char* conjunto,
                        TVacioHistorico vacio, QWidget* owner, TMostrarInforme mostrar);

  // The CODIGO of every row listed.
  std::vector<int> Listados() const;
  void EliminarSeleccionado();
  void EliminarTodos();
  virtual void Filtrar() = 0;
  virtual void EliminarFiltro() = 0;
  virtual void PasarExcel() = 0;
  // The history report over the rows as listed.
  void Imprimir();

 protected:
  // " Where ..." of the screen's filter.
  virtual std::string Condicion() const = 0;

 private:
  const char* conjunto_;
  TVacioHistorico vacio_;
  TMostrarInforme mostrar_;
};

// A history over its filter kind `TTipo` (the issues' or the entries'):
// the saved filter of TFiltroGuardadoDe, also behind the history report,
// and the kind's spreadsheet dialog (Excel).
template <class TTipo>
class TFormHistoMovimientosDe : public TFiltroGuardadoDe<TFormHistoMovimientos, TTipo> {
 public:
  void PasarExcel() override { TTipo::Excel(this->ctx_, this); }

 protected:
  using TFiltroGuardadoDe<TFormHistoMovimientos, TTipo>::TFiltroGuardadoDe;

  std::string Condicion() const override { return TTipo::Condicion(this->filtro_); }
};

// The move dialogs of the issues and entries screens (they start empty and
// stay open for another selection) and the histories, modal.
void DialogoPasarSalidas(const calc::CalcContext& ctx, QWidget* owner);
void DialogoPasarEntradas(const calc::CalcContext& ctx, QWidget* owner);
void MostrarHistoSalidas(const calc::CalcContext& ctx, QWidget* owner, const TMostrarInforme& mostrar = {});
// "Pasar Datos a Excel" (TFormFiltroExcelSaleRep, TFormFiltroExcelHistoSaleRep,
// TFormFiltroExcelEntraRep, TFormFiltroExcelHistoEntraRep): the dialog's
// own selection and order; `elegir` (empty: the save dialog) names the file.
// `abrir` (null: the desktop) opens the file written.
void DialogoExcelSalidas(const calc::CalcContext& ctx, QWidget* owner, bool historia,
                         const std::function<QString()>& elegir = {},
                         platform::spreadsheet::IDocumentOpener* abrir = nullptr);
void DialogoExcelEntradas(const calc::CalcContext& ctx, QWidget* owner, bool historia,
                          const std::function<QString()>& elegir = {},
                          platform::spreadsheet::IDocumentOpener* abrir = nullptr);
void MostrarHistoEntradas(const calc::CalcContext& ctx, QWidget* owner, const TMostrarInforme& mostrar = {});

// The issues history's filter, saved under its own section.
struct TTipoHistoSalidas {
  using TFiltro = TFiltroSalidas;
  static constexpr const char* kTabla = "HistoSaleRep";
  static constexpr const char* kDialogoFiltro = "TFormFiltroHistoSalidaRep";
  static constexpr const char* kTituloFiltro = "Filtro Histórico Salida de Repuestos";
  static TFiltro Leer(const QString& ini) { return LeerFiltroHistoSalidas(ini); }
  static void Guardar(const QString& ini, const TFiltro& f) { GuardarFiltroHistoSalidas(ini, f); }
  static std::string Condicion(const TFiltro& f) { return CondicionHistoSalidas(f); }
  static bool HayFiltro(const TFiltro& f) { return HayFiltroSalidas(f); }
  static TFiltro Vacio() { return {}; }
  static std::vector<TCriterioAlmacen> Criterios(TFiltro& f) { return CriteriosSalidas(f); }
  static void Elegido(TFiltro&) {}
  static void Excel(const calc::CalcContext& ctx, QWidget* owner) { DialogoExcelSalidas(ctx, owner, true); }
};

// The entries history's filter (its dialog without the delivery note).
struct TTipoHistoEntradas {
  using TFiltro = TCriteriosEntradas;
  static constexpr const char* kTabla = "HistoEntraRep";
  static constexpr const char* kDialogoFiltro = "TFormFiltroHistoEntraRep";
  static constexpr const char* kTituloFiltro = "Criterio de Filtrado";
  static TFiltro Leer(const QString& ini) { return LeerFiltroHistoEntradas(ini); }
  static void Guardar(const QString& ini, const TFiltro& f) { GuardarFiltroHistoEntradas(ini, f); }
  static std::string Condicion(const TFiltro& f) { return CondicionHistoEntradas(f); }
  static bool HayFiltro(const TFiltro& f) { return HayFiltroEntradas(f); }
  static TFiltro Vacio() { return {}; }
  static std::vector<TCriterioAlmacen> Criterios(TFiltro& f) { return CriteriosEntradas(f, false); }
  static void Elegido(TFiltro&) {}
  static void Excel(const calc::CalcContext& ctx, QWidget* owner) { DialogoExcelEntradas(ctx, owner, true); }
};

class TFormHistoSalidaRep : public TFormHistoMovimientosDe<TTipoHistoSalidas> {
  Q_OBJECT

 public:
  explicit TFormHistoSalidaRep(const calc::CalcContext& ctx, QWidget* owner = nullptr,
                               TMostrarInforme mostrar = {});
};

class TFormHistoEntradaRep : public TFormHistoMovimientosDe<TTipoHistoEntradas> {
  Q_OBJECT

 public:
  explicit TFormHistoEntradaRep(const calc::CalcContext& ctx, QWidget* owner = nullptr,
                                TMostrarInforme mostrar = {});
};

}  // namespace warehouse
