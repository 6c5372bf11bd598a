// What the vehicle's and the machine's maintenance record windows
// (TFormEdMantenimiento, equipos::TFormEdManttoEqui) build alike over
// their editor: the header's edits (order number, date, hours, workshop,
// invoice, scanned document) shown from and read into the editor's
// working values, the workshop combo handing its choice to the editor,
// the "Tareas" page's task lists with the other-task catalogue's button,
// and the notes memo. Each window places its own fields and adds what its
// owner kind has (the vehicle's kilometres, the machine's catalogue
// buttons and pop-ups).
#pragma once

#include <QBoxLayout>
#include <QComboBox>
#include <QSize>
#include <QTabWidget>
#include <QToolButton>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/kit/forms/combo_eleccion.h"
#include "app/kit/forms/combos_catalogo.h"
#include "app/kit/forms/ventana_editor_documento.h"
#include "app/maintenance/forms/listas_tareas_mantto.h"

class QLineEdit;
class QPlainTextEdit;

namespace mantto {

template <class TEditor>
class TVentanaEdMantto : public kit::TVentanaEditor<TEditor> {
 public:
  QComboBox* CbTaller() const { return taller_; }
  QComboBox* CbTareas() const { return tareas_.CbTareas; }
  QListWidget* GridTareas() const { return tareas_.Tareas; }
  // The other-task catalogue as a picker (adding only): the task chosen
  // becomes an other task of the record.
  virtual void ElegirOtraTarea() = 0;

 protected:
  // `decimales`: the hours' decimals; `largo_factura`: the invoice's
  // length.
  template <class... TArgumentos>
  TVentanaEdMantto(const calc::CalcContext& ctx, QWidget* owner, int decimales, int largo_factura,
                   TArgumentos&&... argumentos)
      : kit::TVentanaEditor<TEditor>(ctx, owner, std::forward<TArgumentos>(argumentos)...),
        decimales_(decimales),
        largo_factura_(largo_factura) {}

  using typename kit::TVentanaEditor<TEditor>::TPaginasEditor;

  // The window named `nombre`, "Editar Mantenimiento", of size `tamano`:
  // its pages `paginas` with the data panel `panel`.
  TPaginasEditor CrearVentana(const char* nombre, QSize tamano, const char* paginas, const char* panel) {
    this->setObjectName(nombre);
    this->setWindowTitle("Editar Mantenimiento");
    this->resize(tamano);
    return this->CrearPaginas(paginas, panel);
  }
  // After the data page's fields and tasks: the pages "Tareas", the three
  // line lists' (`hojas`: name and title) and "Notas" (the memo `memo`).
  void CrearHojas(const TPaginasEditor& p, std::initializer_list<std::pair<const char*, const char*>> hojas,
                  const char* memo) {
    p.paginas->addTab(p.datos, "Tareas");
    hojas_ = this->HojasLineas(p.paginas, hojas);
    notas_ = this->MemoDatos(memo);
    p.paginas->addTab(notas_, "Notas");
  }
  // On show: the editor shown (the data panel `panel` enabled as it says),
  // the workshops and the offered tasks listed, the line lists made once
  // the record has its code (`crear` and `refrescar` as CrearListas takes
  // them). The window paints after its own steps.
  template <class TLista, class FCrear>
  void MostrarMantto(const char* panel, std::array<TLista*, 3>& lineas, FCrear crear, bool refrescar) {
    this->MostrarEditor({panel});
    LlenarTalleres();
    tareas_.LlenarOfrecidas();
    if (this->editor_->Registro() > 0) this->CrearListas(lineas, hojas_, std::move(crear), refrescar);
  }
  void LlenarTalleres() { kit::LlenarComboCatalogo(*taller_, this->ctx_, "Talleres", "TALLER"); }

  // The workshop combo (CbTaller): a workshop chosen goes to the editor,
  // the blank item clears it.
  QComboBox* CrearTaller() {
    taller_ = new QComboBox;
    taller_->setObjectName("CbTaller");
    kit::ConectarEleccion(
        taller_, this, [this](int codigo) { this->editor_->ElegirTaller(codigo); },
        [this] { this->editor_->QuitarTaller(); }, [this] { this->ActualizarBotonAceptar(); });
    return taller_;
  }
  // The task lists in a column of `filas`; the catalogue's button opens
  // the picker.
  void CrearTareas(QBoxLayout* filas, const TNombresListasTareas& nombres) {
    auto* listas = new QVBoxLayout;
    filas->addLayout(listas);
    tareas_.Crear(this, listas, *this->editor_, nombres, [this] { Pintar(); });
    QObject::connect(tareas_.Catalogo, &QToolButton::clicked, this, [this] { ElegirOtraTarea(); });
  }

  void Pintar() {
    this->pintando_ = true;
    CamposCabecera().Pintar(this->editor_->Datos);
    this->campos_.Pintar();
    tareas_.Pintar();
    this->pintando_ = false;
    this->ActualizarBotonAceptar();
  }
  void LeerControles() override {
    CamposCabecera().Leer(this->editor_->Datos);
    this->campos_.Leer();
  }

  QLineEdit *num_pedido_ = nullptr, *fecha_ = nullptr, *horas_ = nullptr, *factura_ = nullptr,
            *anverso_ = nullptr;
  QComboBox* taller_ = nullptr;
  TListasTareasMantto tareas_;
  QPlainTextEdit* notas_ = nullptr;
  std::vector<QWidget*> hojas_;

 private:
  TCamposCabeceraMantto CamposCabecera() const {
    return {num_pedido_, fecha_, horas_, taller_, factura_, anverso_, decimales_, largo_factura_};
  }

  int decimales_, largo_factura_;
};

}  // namespace mantto
