// TFormHistoControlesEqui, "Histórico Controles de Equipos" (page code 90
// while open): the archived machines of the archived-equipment filter, the
// archived control periods of the chosen one, their notes (read only) and
// the three deletions ("Registro Seleccionado", "Registros del Equipo
// Seleccionado", "Todos los Registros"), the bulk ones through the filter
// dialog's criteria, one period at a time. The machines' bar searches the
// archived machines ("Buscar", "Buscar Siguiente"), opens their column
// chooser and deletes the current archived machine with its whole archive
// ("Eliminar registro"); both grids keep their saved column layouts and
// sort by a title click, the order kept for the next showing.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/controls/filtro_histo_controles_equi.h"
#include "app/controls/historico_controles_equi.h"
#include "app/equipment/histo_trabajos_equipo.h"
#include "common/form_base.h"
#include "platform/report/prepared_report.h"

class QLabel;
class QPlainTextEdit;
class QResizeEvent;
class QSplitter;
class QTableWidget;

namespace common {
class TFormBuscarTexto;
}
namespace kit {
class TColumnasAlmacen;
}

namespace controles {

inline constexpr std::uint8_t kPaginaHistoControlesEqui = 90;

class TFormHistoControlesEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoControlesEqui(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner = nullptr);
  ~TFormHistoControlesEqui() override;

  QTableWidget* GridHistoEqui() const { return grid_equi_; }
  QTableWidget* Grid() const { return grid_; }
  void EliminarUno();
  void EliminarEquiSele();
  void EliminarTodos();
  void Notas();
  void PasaDatosExcel();
  // The archived machines' search ("Histórico de Equipos"): a new one, the
  // next match; and their column chooser.
  void BuscarEquipo();
  void BuscarSiguienteEquipo();
  void OcultarColumnasEquipos();
  // "Eliminar registro": the current archived machine with its whole
  // archive (the delete right, the question, one transaction).
  void EliminarEquipo();
  // A title clicked on the machines' grid or the periods' grid (the
  // column's index in its grid).
  void OrdenarEquipos(int columna);
  void OrdenarPeriodos(int columna);
  // "Anverso (Documento escaneado)" / "Reverso (Documento escaneado)": the
  // current period's scanned document ("No encuentro el fichero" when the
  // file is missing).
  void VerAnverso();
  void VerReverso();
  // "Filtro" / "Eliminar Filtro": the saved filter the list follows.
  void Filtrar();
  void QuitarFiltro();
  const TFiltroHistoControlesEqui& Filtro() const { return filtro_; }
  // "Imprimir Seleccionado" (uno) / "Imprimir Todos".
  void Imprimir(bool uno);
  void ImprimirSeleccionado() { Imprimir(true); }
  std::function<void(const platform::report::PreparedReport&)> MostrarInforme;

 protected:
  void FormShow() override;
  // Size and machines panel kept in section HistoControlesEqui (FormAlto,
  // FormAncho, Ancho), written as they change once shown.
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void GuardarDisposicion();
  // PnlObservaciones takes the machines panel's width.
  void SeguirPanelEquipos();
  struct TPeriodoHisto {
    int Codigo = 0, Tipo = 0;
    QString HayNotas, Control, EmpreServ, Observaciones, Anverso, Reverso;
    QDate Renovacion, Caducidad, NuevaFecha;
    // "Importe", "Emisiones", "Base Imponible", "% Impuestos", "Impuestos",
    // "Tasa Tráfico", "Total".
    std::array<double, 7> Importes{};
    double Total() const { return Importes[6]; }
  };
  void LeerMaquinas();
  void LeerPeriodos();
  void PintarPeriodos();
  // The current period's observations, amounts and document actions.
  void PintarPeriodo();
  const TPeriodoHisto* PeriodoActual() const;
  int Equipo() const;
  // The filter dialog; accepted, its filter becomes the window's. False
  // when cancelled.
  bool ElegirFiltro();
  void FiltroCambiado();
  void Borrar(int equipo);
  void Buscar(bool repetir);
  void ActivarBusqueda();

  calc::CalcContext ctx_;
  QString ini_;
  std::vector<equipos::TEquipoArchivado> maquinas_;
  std::vector<TPeriodoHisto> periodos_;
  QTableWidget* grid_equi_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QLabel* num_equi_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* info_ = nullptr;
  std::array<QLabel*, 7> importes_{};
  QPlainTextEdit* observaciones_ = nullptr;
  QWidget* pnl_observaciones_ = nullptr;
  bool pintando_ = false;
  bool buscado_ = false;  // "Buscar Siguiente" after a search
  TFiltroHistoControlesEqui filtro_;
  kit::TOrdenColumnas orden_equi_ = OrdenMaquinasHistoControlesEqui();
  kit::TOrdenColumnas orden_ = OrdenPeriodosHistoControlesEqui();
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  kit::TColumnasAlmacen* columnas_equi_ = nullptr;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  QSplitter* division_ = nullptr;
  bool disposicion_leida_ = false;
};

// TFormHistoNotasControlesEqui, "Notas Controles de Equipos (Histórico)":
// the archived notes of one archived machine, whatever their control, read
// only, the current note's text below; a title click orders the list, the
// order kept ("Indice" of section "HistoNotasControlesEqui") and applied
// at the next showing.
class TFormHistoNotasControlesEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoNotasControlesEqui(const calc::CalcContext& ctx, QString rutaIni, int equipo, QWidget* owner = nullptr);

  QTableWidget* Grid() const { return grid_; }
  void Cerrar();

 protected:
  // The size kept in section HistoNotasControlesEqui (FormAlto, FormAncho).
  void FormShow() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Leer();
  bool tamano_leido_ = false;

  calc::CalcContext ctx_;
  QString ini_;
  int equipo_ = 0;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  std::vector<QString> textos_;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  kit::TOrdenColumnas orden_ = OrdenNotasHistoControlesEqui();
};

}  // namespace controles
