/*
 * Builds the tyre job window and keeps its controls in step with the working values of editor_.
 * The constructor creates the controls, binds them to the fields of editor_->Datos and asks the
 * editor to open the job; FormShow then fills what depends on the opened job and embeds the line
 * lists. User input goes to the editor first, and Pintar brings the values back to the controls.
 * The rules, such as what may be edited or which document is accepted, are asked of the editor and
 * not decided here.
 */
#include "app/tyres/forms/form_ed_ruedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/kit/documento_escaneado.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/forms/combos_catalogo.h"
#include "app/kit/forms/form_lineas.h"
#include "app/kit/forms/form_lineas_dialogos.h"
#include "app/kit/forms/selector_documento.h"
#include "app/maintenance/mano_obra_mantto.h"
#include "app/purchasing/ventanas_compras.h"
#include "app/tyres/lineas_ruedas.h"
#include "common/controles_fecha.h"

namespace ruedas {

namespace {

// Creates one of the two line lists, with the callback that adds or edits a line. The callback
// holds editor and desc by reference and a copy of ctx, so the editor must live at least as long
// as the list.
kit::TFormLineas* CrearLista(const calc::CalcContext& ctx, TEditorRuedas& editor, TTipoLineasRueda tipo,
                             std::function<void()> tras, QWidget* owner) {
  const kit::TDescripcionLineas& desc = DescripcionLineasRueda(tipo);
  auto* lista = kit::CrearListaEditor(
      ctx, editor, desc, tipo == TTipoLineasRueda::ManoObra ? "TFormHorasRepRuedas" : "TFormRepuRuedas",
      ctx.estado->RutaConfigIni(), std::move(tras),
      [ctx, &editor, &desc, tipo](int modo, int linea, kit::TFormLineas* lista) {
        // A material line is edited in the purchasing window, and its outcome goes through
        // CambioDeLinea together with the editor. A labour line uses the kit's own dialog, so the
        // editor is told of the change by hand below.
        if (tipo != TTipoLineasRueda::ManoObra) {
          return kit::CambioDeLinea(
              editor, purchasing::AbrirEditorMaterial(ctx, editor.Edicion(), purchasing::MiembroMaterial("RepuRuedas"),
                                                      kit::ModoLinea<purchasing::TModoEdicion>(modo), linea,
                                                      PadreRepuRuedas(ctx, editor), lista));
        }
        const bool cambio = kit::EditarManoObra(ctx, editor, desc, modo, linea,
                                                [ctx] { return mantto::OperariosOfrecidos(ctx); }, QString(), lista);
        // A cancelled dialog must not count as a change, so the editor is told only when the line
        // was really altered.
        if (cambio) editor.LineaCambiada();
        return cambio;
      },
      {}, owner);
  lista->setWindowTitle(tipo == TTipoLineasRueda::ManoObra ? QStringLiteral("Mano de obra ruedas")
                                                           : QStringLiteral("Añadir materiales"));
  return lista;
}

}  // namespace

TFormEdRuedas::TFormEdRuedas(const calc::CalcContext& ctx, int modo, int vehiculo, int rueda, QWidget* owner)
    : TVentanaEditor(ctx, owner, modo, vehiculo, rueda) {
  setObjectName("FormEdRuedas");
  setWindowTitle("Editar Neumaticos");
  // FormShow looks the data panel up again by the name "PanelDatos", so the two strings have to
  // stay the same.
  const TPaginasEditor paginas_editor = CrearPaginas("PcEdRuedas", "PanelDatos");
  auto [raiz, paginas, datos, columnas, campos] = paginas_editor;
  auto edit = [&](const char* nombre, const char* etiqueta) { return EditDatos(campos, nombre, etiqueta); };
  fecha_ = edit("EditFecha", "Fecha");
  // The order matters: the typed text goes to the working values, SalirFecha works on those
  // values, and Pintar shows the result. Without the first step the repaint would put the old
  // values back over what was typed.
  connect(fecha_, &QLineEdit::editingFinished, this, [this] {
    LeerControles();
    editor_->SalirFecha();
    Pintar();
  });
  km_ = EditNumeroDatos(campos, "EditKilometros", "Kilómetros");
  horas_ = EditNumeroDatos(campos, "EditHoras", "Horas");
  factura_ = edit("EditFactura", "Factura");
  taller_ = new QComboBox;
  taller_->setObjectName("CbTaller");
  // Room for a workshop's whole name: the workshops are read after the
  // window has taken its size.
  taller_->setMinimumContentsLength(32);
  taller_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  campos->addRow("Taller", taller_);
  // Qt emits activated for a choice of the user and not for changes made by code, so filling the
  // combo in FormShow and painting it do not count as a choice. The item's data, not its text, is
  // the workshop's code.
  connect(taller_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    editor_->ElegirTaller(taller_->itemData(i).toInt());
    ActualizarBotonAceptar();
  });
  notas_ = MemoDatos("DbmNotas");
  campos->addRow("Notas", notas_);
  auto* documentos = new QGroupBox(" Documentos escaneados ");
  auto* filas_doc = new QFormLayout(documentos);
  // Makes the row of one scanned document. The edit is read-only, so a path can come in just
  // through the selector, whose choice goes to the front or the back according to anverso.
  auto documento = [&](const char* nombre, const char* boton, const char* etiqueta, bool anverso) {
    auto* e = new QLineEdit;
    e->setObjectName(nombre);
    e->setReadOnly(true);
    filas_doc->addRow(etiqueta, kit::SelectorDocumento(e, boton, ctx_.estado->CarpetaPrograma + "/Documentos",
                                                       kit::FiltroDocumentosEscaneados(), this,
                                                       [this, anverso](const QString& ruta) {
                                                         if (anverso) {
                                                           ElegirAnverso(ruta);
                                                         } else {
                                                           ElegirReverso(ruta);
                                                         }
                                                       }));
    return e;
  };
  anverso_ = documento("EditAnverso", "BtnSelFicheroA", "Anverso", true);
  reverso_ = documento("EditReverso", "BtnSelFicheroR", "Reverso", false);
  campos->addRow(documentos);

  auto* localizacion = new QGroupBox(" Localización ");
  localizacion->setObjectName("GbLocalizacion");
  auto* rejilla = new QGridLayout(localizacion);
  // Positions count from 1 and the array from 0. Boxes run down twelve rows and then start the
  // next column: box 12 lands on row 11, column 0; box 13 on row 0, column 1; box 24 on row 11,
  // column 1.
  for (int k = 1; k <= kPosiciones; ++k) {
    auto* c = new QCheckBox;
    c->setObjectName(QStringLiteral("CheckBox%1").arg(k));
    rejilla->addWidget(c, (k - 1) % 12, (k - 1) / 12);
    posiciones_[static_cast<std::size_t>(k - 1)] = c;
    connect(c, &QCheckBox::toggled, this, [this, k](bool marcado) {
      // setChecked also emits toggled when the state changes, so without this test every repaint
      // would be reported to the editor as marks made by the user.
      if (pintando_) return;
      editor_->Marcar(k, marcado);
      ActualizarBotonAceptar();
    });
  }
  columnas->addWidget(localizacion);
  paginas->addTab(datos, QString::fromUtf8("Datos Neumático"));
  // The order of these pages is the index FormShow uses: 0 for labour, 1 for materials.
  hojas_ = HojasLineas(paginas, {{"TsManoObra", "Mano de Obra"}, {"TsMateriales", "Materiales"}});

  // The bindings keep addresses inside editor_->Datos, so that object has to stay in place while
  // the window lives.
  TEditorRuedas::TDatos& d = editor_->Datos;
  campos_.Fecha(fecha_, &d.Fecha);
  campos_.Entero(km_, &d.Kilometros);
  campos_.Numero(horas_, &d.Horas, kit::TFormatoNumero::Entero);
  campos_.Texto(factura_, &d.Factura, 12, true);
  campos_.Combo(taller_, &d.Taller);
  campos_.Mostrado(anverso_, &d.Anverso);
  campos_.Mostrado(reverso_, &d.Reverso);
  campos_.Memo(notas_, &d.Observaciones);

  AnadirBotones(raiz);
  // The editor may refuse to open the job. The result is kept because a constructor cannot return
  // it; the caller asks Abierto() before showing the window.
  abierto_ = editor_->Mostrar();
}

TFormEdRuedas::~TFormEdRuedas() = default;

void TFormEdRuedas::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  setWindowTitle(editor_->Titulo());
  // The workshops must be in the combo before Pintar runs at the end, or there would be no item to
  // select for the job's workshop.
  kit::LlenarComboCatalogo(*taller_, ctx_, "Talleres", "TALLER");
  for (int k = 1; k <= kPosiciones; ++k) Posicion(k)->setText(editor_->Rotulos()[static_cast<std::size_t>(k - 1)]);
  findChild<QWidget*>("PanelDatos")->setEnabled(editor_->DatosHabilitados());
  // A job that was refused has no line lists, and the entries of lineas_ stay null.
  if (abierto_) {
    CrearListas(lineas_, hojas_, [&](std::size_t i, std::function<void()> tras, QWidget* hoja) {
      return CrearLista(ctx_, *editor_, i == 0 ? TTipoLineasRueda::ManoObra : TTipoLineasRueda::Materiales,
                        std::move(tras), hoja);
    });
  }
  km_->setEnabled(editor_->KilometrosHabilitados());
  horas_->setEnabled(editor_->HorasHabilitadas());
  Pintar();
  if (editor_->Modo() == 3) BtnCancelar()->setFocus();
}

// The edit shows the path held by the editor, not ruta, so when the editor turns the document down
// the earlier one stays in view.
void TFormEdRuedas::ElegirAnverso(const QString& ruta) {
  if (editor_->ElegirAnverso(ruta)) Pintar();
}

void TFormEdRuedas::ElegirReverso(const QString& ruta) {
  if (editor_->ElegirReverso(ruta)) Pintar();
}

// Shows the working values in the controls. The flag covers the whole of the painting, so the
// boxes do not write back, and the Accept button is brought up to date once at the end instead of
// after each box.
void TFormEdRuedas::Pintar() {
  pintando_ = true;
  campos_.Pintar();
  for (int k = 1; k <= kPosiciones; ++k)
    Posicion(k)->setChecked(editor_->Datos.Ruedas[static_cast<std::size_t>(k - 1)]);
  pintando_ = false;
  ActualizarBotonAceptar();
}

}  // namespace ruedas
